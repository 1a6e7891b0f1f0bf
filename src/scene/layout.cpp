/*
 * Holds the components through which an object states its layout wishes, and the calls that run a
 * layout at once. Each constructor enters the component in a slot of its object's state. Setters
 * store the value and request a layout only if it differs from the old one. Results are read back
 * from the object's state after a pass.
 */
#include "scene/layout.h"

#include "scene/internal/layout_pass.h"
#include "scene/scene_object.h"

namespace vintaro {

LayoutSizes::LayoutSizes(SceneObject& object) : Component(object) {
    detail::Occupy(object.State().sizes, this);
}

// Sets the minimum and the preferred width but leaves the flexible weight as it was; SetFixedWidth
// also sets that to 0.
LayoutSizes& LayoutSizes::SetWidth(float width) {
    return SetMinWidth(width).SetPreferredWidth(width);
}

LayoutSizes& LayoutSizes::SetHeight(float height) {
    return SetMinHeight(height).SetPreferredHeight(height);
}

LayoutSizes& LayoutSizes::SetFixedWidth(float width) {
    return SetWidth(width).SetFlexibleWidth(0);
}

LayoutSizes& LayoutSizes::SetFixedHeight(float height) {
    return SetHeight(height).SetFlexibleHeight(0);
}

LayoutSizes& LayoutSizes::SetMinWidth(std::optional<float> width) {
    return Change(width_.min, width);
}

LayoutSizes& LayoutSizes::SetPreferredWidth(std::optional<float> width) {
    return Change(width_.preferred, width);
}

LayoutSizes& LayoutSizes::SetFlexibleWidth(std::optional<float> weight) {
    return Change(width_.flexible, weight);
}

LayoutSizes& LayoutSizes::SetMinHeight(std::optional<float> height) {
    return Change(height_.min, height);
}

LayoutSizes& LayoutSizes::SetPreferredHeight(std::optional<float> height) {
    return Change(height_.preferred, height);
}

LayoutSizes& LayoutSizes::SetFlexibleHeight(std::optional<float> weight) {
    return Change(height_.flexible, weight);
}

LayoutSizes& LayoutSizes::SetIgnored(bool ignored) {
    // The exchange returns the old value, so storing and comparing take one step.
    if (std::exchange(ignored_, ignored) != ignored) RequestLayout();
    return *this;
}

LayoutSizes& LayoutSizes::Change(std::optional<float>& field, std::optional<float> value) {
    // A negative number clears the wish, just as an empty optional does: -1 leaves the field
    // unset, while 0 is kept as a real value.
    if (value && *value < 0) value.reset();
    if (std::exchange(field, value) != value) RequestLayout();
    return *this;
}

// The direction is settled here; SetOptions and the other setters leave it alone.
LayoutGroup::LayoutGroup(SceneObject& object, bool vertical, const LayoutOptions& options)
    : Component(object), vertical_(vertical), options_(options) {
    detail::Occupy(object.State().group, this);
}

LayoutGroup& LayoutGroup::SetOptions(const LayoutOptions& options) {
    // Compares the options as a whole, so passing an equal set requests nothing.
    if (std::exchange(options_, options) != options) RequestLayout();
    return *this;
}

LayoutGroup& LayoutGroup::SetSpacing(float spacing) {
    if (std::exchange(options_.spacing, spacing) != spacing) RequestLayout();
    return *this;
}

LayoutGroup& LayoutGroup::SetPadding(Insets padding) {
    if (std::exchange(options_.padding, padding) != padding) RequestLayout();
    return *this;
}

LayoutGroup& LayoutGroup::SetAlignment(Align align) {
    if (std::exchange(options_.align, align) != align) RequestLayout();
    return *this;
}

HeightFitter::HeightFitter(SceneObject& object) : Component(object) {
    detail::Occupy(object.State().fitter, this);
}

void RebuildLayout(SceneObject& object) {
    // The pass gets the object itself only when it is inactive in the tree; for an active one the
    // scene is enough.
    detail::LayoutPass::Run(object.GetScene(), object.IsActiveInTree() ? nullptr : &object);
}

Vec2 PreferredSize(SceneObject& object) {
    // Must come first: the demand below is what the last pass left, and settings may have changed
    // since.
    RebuildLayout(object);
    const auto& demand = object.State().demand;
    return {demand[detail::kX].preferred, demand[detail::kY].preferred};
}

}  // namespace vintaro
