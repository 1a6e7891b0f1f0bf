// Automatic layout: groups stack their children by the sizes that these ask for.
//
//     panel.Add<VerticalLayout>(LayoutOptions{.spacing = 12, .padding = Insets::All(16), .width =
//     ChildSize::Expanded}); panel.Add<HeightFitter>(); panel.AddChild("Row").Add<LayoutSizes>().SetHeight(80);
//
// Widths are measured and set first, then heights, so that text wraps at its final width. Along a group's axis the
// children get their minimum, grow in proportion towards their preferred size, and share the rest by flexible weight.
#pragma once

#include <optional>

#include "scene/alignment.h"
#include "scene/component.h"

namespace vintaro {

/// What is left unset comes from the object's own group or label, or is 0.
struct AxisSizes {
    std::optional<float> min = std::nullopt;
    std::optional<float> preferred = std::nullopt;
    std::optional<float> flexible = std::nullopt;

    bool operator==(const AxisSizes&) const = default;
};

/// The sizes that an object asks of its parent's group and of its own fitter.
class LayoutSizes final : public Component {
public:
    explicit LayoutSizes(SceneObject& object);

    const AxisSizes& Width() const { return width_; }
    const AxisSizes& Height() const { return height_; }

    /// These set the minimum and the preferred size.
    LayoutSizes& SetWidth(float width);
    LayoutSizes& SetHeight(float height);
    /// The same, with a flexible weight of 0.
    LayoutSizes& SetFixedWidth(float width);
    LayoutSizes& SetFixedHeight(float height);

    LayoutSizes& SetMinWidth(std::optional<float> width);
    LayoutSizes& SetPreferredWidth(std::optional<float> width);
    LayoutSizes& SetFlexibleWidth(std::optional<float> weight);
    LayoutSizes& SetMinHeight(std::optional<float> height);
    LayoutSizes& SetPreferredHeight(std::optional<float> height);
    LayoutSizes& SetFlexibleHeight(std::optional<float> weight);

    /// The parent's group leaves an ignored object to its anchors.
    bool IsIgnored() const { return ignored_; }
    LayoutSizes& SetIgnored(bool ignored = true);

private:
    LayoutSizes& Change(std::optional<float>& field, std::optional<float> value);

    AxisSizes width_;
    AxisSizes height_;
    bool ignored_ = false;
};

/// What a group does with its children along one axis.
enum class ChildSize {
    /// Not controlled: a child keeps the size that a fitter or UiRect::SetWidth/SetHeight gave it, else takes its
    /// preferred size.
    Own,
    /// Controlled: a child gets the size that it asks for, as far as there is room.
    Controlled,
    /// Controlled and expanded: every child counts as flexible, with a weight of at least 1.
    Expanded,
};

struct LayoutOptions {
    float spacing = 0;
    Insets padding = {};
    Align align = Align::TopLeft;
    ChildSize width = ChildSize::Controlled;
    ChildSize height = ChildSize::Controlled;

    bool operator==(const LayoutOptions&) const = default;
};

/// Takes over the anchors and positions of the object's active children. An object has at most one.
class LayoutGroup : public Component {
public:
    bool IsVertical() const { return vertical_; }
    const LayoutOptions& Options() const { return options_; }
    LayoutGroup& SetOptions(const LayoutOptions& options);
    LayoutGroup& SetSpacing(float spacing);
    LayoutGroup& SetPadding(Insets padding);
    LayoutGroup& SetAlignment(Align align);

protected:
    LayoutGroup(SceneObject& object, bool vertical, const LayoutOptions& options);

private:
    bool vertical_;
    LayoutOptions options_;
};

/// Top to bottom.
class VerticalLayout final : public LayoutGroup {
public:
    explicit VerticalLayout(SceneObject& object, const LayoutOptions& options = {})
        : LayoutGroup(object, true, options) {}
};

/// Left to right.
class HorizontalLayout final : public LayoutGroup {
public:
    explicit HorizontalLayout(SceneObject& object, const LayoutOptions& options = {})
        : LayoutGroup(object, false, options) {}
};

/// Gives the object its preferred height, growing about the pivot, unless its parent's group controls heights.
class HeightFitter final : public Component {
public:
    explicit HeightFitter(SceneObject& object);
};

/// Lays out everything now, taking `object` and its ancestors as shown even when they are hidden. Layout runs by itself
/// every frame, so this is only needed before reading sizes.
void RebuildLayout(SceneObject& object);

/// What the object asks for at its present width, after a RebuildLayout.
Vec2 PreferredSize(SceneObject& object);

}  // namespace vintaro
