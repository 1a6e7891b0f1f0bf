/*
 * Stores a rectangle as anchors, pivot, position and extra size, and works out its real size and
 * screen bounds from the parent whenever they are read. Apart from the pivot, the setters turn
 * their input into these values and pass them to Assign, which asks for a layout or just a redraw.
 * Sizes given outright are also kept in givenSize_, because the extra size alone does not tell
 * what length was meant.
 */
#include "scene/ui_rect.h"

#include "platform/device.h"
#include "scene/scene_object.h"

namespace vintaro {

using detail::Along;
using detail::kX;
using detail::kY;

UiRect& UiRect::Stretch(Insets insets) {
    return Span({0, 0}, {1, 1}, insets);
}

UiRect& UiRect::Span(Vec2 anchorMin, Vec2 anchorMax, Insets insets) {
    const Vec2 extraSize{-insets.Horizontal(), -insets.Vertical()};
    // Forgets earlier lengths, so a later SetAnchors does not bring them back.
    givenSize_ = {};
    // Insets of 10 left and 30 right with pivot 0.5 give an extra width of -40 and a position of
    // 10 - 20 = -10. OffsetMin undoes this: -10 + 20 = 10.
    Assign(anchorMin, anchorMax, Vec2{insets.left, insets.bottom} + extraSize * pivot_, extraSize);
    return *this;
}

UiRect& UiRect::StretchTop() {
    SetPivot({0.5F, 1});
    givenSize_[kX].reset();
    // A height given before survives; without one the height is 0 until it is set.
    Assign({0, 1}, {1, 1}, {}, {0, givenSize_[kY].value_or(0)});
    return *this;
}

UiRect& UiRect::Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    SetPivot(pivot);
    givenSize_ = {size.x, size.y};
    Assign(anchor, anchor, position, size);
    return *this;
}

UiRect& UiRect::Place(Align align, Vec2 size, Vec2 position) {
    return Place(AnchorOf(align), AnchorOf(align), position, size);
}

UiRect& UiRect::SetAnchors(Vec2 min, Vec2 max) {
    Vec2 extraSize = extraSize_;
    // A size that was given while the rectangle was still stretched is meant for the new anchors.
    for (const int axis : {kX, kY}) {
        // With a parent 200 wide, SetWidth(80) on a stretched rectangle stores an extra width of
        // -120. Once the anchors meet, the extra size is the whole size, so the 80 has to replace
        // it.
        if (Along(min, axis) == Along(max, axis))
            Along(extraSize, axis) = givenSize_[axis].value_or(Along(extraSize, axis));
    }
    Assign(min, max, position_, extraSize);
    return *this;
}

UiRect& UiRect::SetPivot(Vec2 pivot) {
    // The pivot does not pass through Assign, so it has to request the layout itself. With the
    // position kept, the rectangle shifts.
    if (std::exchange(pivot_, pivot) != pivot) owner_.RequestLayout();
    return *this;
}

UiRect& UiRect::SetOffsets(Vec2 min, Vec2 max) {
    // Insets count inwards and offsets towards the right and top, so the upper corner changes
    // sign: a max of (-5, -8) is 5 from the right and 8 from the top.
    return Span(anchorMin_, anchorMax_, {.left = min.x, .right = -max.x, .top = -max.y, .bottom = min.y});
}

UiRect& UiRect::SetPosition(Vec2 position) {
    Assign(anchorMin_, anchorMax_, position, extraSize_);
    return *this;
}

UiRect& UiRect::SetWidth(float width) {
    SetLength(kX, width);
    return *this;
}

UiRect& UiRect::SetHeight(float height) {
    SetLength(kY, height);
    return *this;
}

UiRect& UiRect::SetSize(Vec2 size) {
    return SetWidth(size.x).SetHeight(size.y);
}

UiRect& UiRect::SetScreenPosition(Vec2 point) {
    const Rect bounds = ScreenBounds();
    // The bracket is where the pivot is on the screen now; the position moves by what is missing
    // to the point.
    return SetPosition(position_ + point - (bounds.Min() + bounds.Size() * pivot_));
}

UiRect& UiRect::SetScreenBounds(const Rect& bounds) {
    return SetSize(bounds.Size()).SetScreenPosition(bounds.Min() + bounds.Size() * pivot_);
}

Vec2 UiRect::OffsetMin() const {
    return position_ - extraSize_ * pivot_;
}

Vec2 UiRect::OffsetMax() const {
    return OffsetMin() + extraSize_;
}

Vec2 UiRect::Size() const {
    return ParentSize() * (anchorMax_ - anchorMin_) + extraSize_;
}

Rect UiRect::ScreenBounds() const {
    const SceneObject* parent = owner_.Parent();
    // Climbs through all ancestors at each call. The root's parent is the screen, with its corner
    // at zero.
    return BoundsWithin(parent != nullptr ? parent->Rect().ScreenBounds() : Rect::FromCorners({}, ParentSize()));
}

Rect UiRect::BoundsWithin(const Rect& parent) const {
    // In a parent at x 100 and 400 wide, anchors 0.25 and 0.75 with an extra width of -20,
    // position 0 and pivot 0.5 give x = 100 + 100 + 10 = 210 and a width of 200 - 20 = 180.
    return {parent.x + parent.width * anchorMin_.x + position_.x - extraSize_.x * pivot_.x,
            parent.y + parent.height * anchorMin_.y + position_.y - extraSize_.y * pivot_.y,
            parent.width * (anchorMax_.x - anchorMin_.x) + extraSize_.x,
            parent.height * (anchorMax_.y - anchorMin_.y) + extraSize_.y};
}

Vec2 UiRect::ParentSize() const {
    const SceneObject* parent = owner_.Parent();
    return parent != nullptr ? parent->Rect().Size() : Device::ScreenSize();
}

void UiRect::Assign(Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 extraSize) {
    // Changed anchors count as a resize even if the size happens to stay the same. Identical
    // values return without any request.
    const bool resized = anchorMin != anchorMin_ || anchorMax != anchorMax_ || extraSize != extraSize_;
    if (!resized && position == position_) return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    position_ = position;
    extraSize_ = extraSize;

    // Moving alone, as in scrolling, needs no layout, unless a group has to put the object back.
    const bool inGroup = owner_.Parent() != nullptr && owner_.Parent()->State().group != nullptr;
    if (resized || inGroup) {
        owner_.RequestLayout();
    } else {
        owner_.RequestRedraw();
    }
}

void UiRect::SetLength(int axis, float length) {
    // A newly given length needs a layout even if the rectangle already has it, as Assign then
    // sees no change and asks for nothing.
    if (std::exchange(givenSize_[axis], length) != length) owner_.RequestLayout();
    Vec2 extraSize = extraSize_;
    // Right for the parent's present size only: between anchors that are apart, the rectangle
    // still grows and shrinks with the parent afterwards.
    Along(extraSize, axis) = length - Along(ParentSize() * (anchorMax_ - anchorMin_), axis);
    Assign(anchorMin_, anchorMax_, position_, extraSize);
}

}  // namespace vintaro
