// Where a scene object lies on the screen, relative to its parent. Lengths are logical pixels, which are also the
// canvas units; y points up. Anchors are fractions of the parent and the pivot is a fraction of the rectangle itself.
#pragma once

#include <array>
#include <optional>

#include "base/geometry.h"
#include "scene/alignment.h"

namespace vintaro {

class SceneObject;

namespace detail {
class LayoutPass;
}

/// Starts stretched over its parent; the root covers the screen. Reads follow anchors at once, but what a layout group
/// or fitter decides is known only after the frame's layout step or RebuildLayout.
class UiRect {
public:
    explicit UiRect(SceneObject& owner) : owner_(owner) {}
    UiRect(const UiRect&) = delete;
    UiRect& operator=(const UiRect&) = delete;

    /// Covers the parent, less the insets.
    UiRect& Stretch(Insets insets = {});
    /// Covers the part of the parent between two anchors, less the insets.
    UiRect& Span(Vec2 anchorMin, Vec2 anchorMax, Insets insets = {});
    /// Hangs from the parent's top edge across its full width, with the pivot at the top centre.
    UiRect& StretchTop();
    /// A fixed size, with the pivot at `position` from the anchor.
    UiRect& Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
    /// The same with anchor and pivot both at `align`.
    UiRect& Place(Align align, Vec2 size, Vec2 position = {});

    /// Keeps the offsets.
    UiRect& SetAnchors(Vec2 min, Vec2 max);
    /// Keeps the position.
    UiRect& SetPivot(Vec2 pivot);
    /// From the anchors to the bottom-left and top-right corners.
    UiRect& SetOffsets(Vec2 min, Vec2 max);
    /// From the anchors to the pivot.
    UiRect& SetPosition(Vec2 position);
    /// These set the real size, whatever the anchors, and grow about the pivot. A layout group that does not control
    /// an axis keeps a size given here.
    UiRect& SetWidth(float width);
    UiRect& SetHeight(float height);
    UiRect& SetSize(Vec2 size);
    /// Moves the pivot to a point of the screen.
    UiRect& SetScreenPosition(Vec2 point);
    UiRect& SetScreenBounds(const Rect& bounds);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    Vec2 Position() const { return position_; }
    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }

    Rect ScreenBounds() const;
    bool Contains(Vec2 screenPoint) const { return ScreenBounds().Contains(screenPoint); }
    /// Where the rectangle lies in a parent with these bounds.
    Rect BoundsWithin(const Rect& parent) const;

private:
    friend class detail::LayoutPass;

    Vec2 ParentSize() const;
    void Assign(Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 extraSize);
    void SetLength(int axis, float length);

    SceneObject& owner_;
    Vec2 anchorMin_{0, 0};
    Vec2 anchorMax_{1, 1};
    Vec2 pivot_{0.5F, 0.5F};
    Vec2 position_;
    /// By how much the rectangle is larger than the span between its anchors.
    Vec2 extraSize_;
    std::array<std::optional<float>, 2> givenSize_;
};

}  // namespace vintaro
