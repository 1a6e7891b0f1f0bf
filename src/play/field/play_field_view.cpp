/*
 * Keeps a zoom scale and a pan offset and turns them into the position and scale of the field's
 * object. Pinch, pan, reset and a new viewport end in Place, which clamps the offset before it
 * moves the object, so the pan limit holds however the view was changed. WorldToLayout undoes the
 * same transform, world = layout * scale + position, for hit tests and for pinching. The free
 * functions choose the gesture and set the limits.
 */
#include "play/field/play_field_view.h"

#include <algorithm>

#include "scene/scene_object.h"

namespace vintaro {

namespace {

constexpr float kMinScale = 1;
constexpr float kMaxScale = 3;
// A little above 1, so that rounding left over from a pinch back to full size does not count as
// zoomed.
constexpr float kZoomedAbove = 1.001F;
constexpr float kMinViewportSide = 0.01F;
constexpr float kMinPinchDistance = 0.0001F;

}  // namespace

float PlayFieldViewMath::ClampScale(float scale) {
    return std::clamp(scale, kMinScale, kMaxScale);
}

bool PlayFieldViewMath::IsZoomed(float scale) {
    return scale > kZoomedAbove;
}

Vec2 PlayFieldViewMath::ClampOffset(Vec2 offset, float scale, Vec2 viewportHalfSize) {
    if (!IsZoomed(scale)) return {};
    // With a half width of 5 and scale 3 the board reaches 15 to each side, so the limit is 10: at
    // that offset its left edge lies at -15 + 10 = -5, just on the edge of the viewport.
    const Vec2 limit = viewportHalfSize * (scale - 1);
    return {std::clamp(offset.x, -limit.x, limit.x), std::clamp(offset.y, -limit.y, limit.y)};
}

PlayFieldGestureKind PlayFieldGestureClassifier::Classify(int touchCount, float scale, bool userGesturesAllowed) {
    if (!userGesturesAllowed) return PlayFieldGestureKind::None;
    if (touchCount > 1) return PlayFieldGestureKind::Pinch;
    return touchCount == 1 && PlayFieldViewMath::IsZoomed(scale) ? PlayFieldGestureKind::Pan
                                                                 : PlayFieldGestureKind::None;
}

float PlayFieldGestureClassifier::PinchScaleFactor(float previousDistance, float currentDistance) {
    return previousDistance < kMinPinchDistance ? 1 : currentDistance / previousDistance;
}

bool PlayFieldGestureClassifier::AllowsTutorialSwipe(float scale) {
    return !PlayFieldViewMath::IsZoomed(scale);
}

void PlayFieldView::ConfigureViewport(const Rect& borders) {
    const Vec2 halfSize =
        Vec2{std::max(borders.width, kMinViewportSide), std::max(borders.height, kMinViewportSide)} / 2;
    // The offset is in world units and has to grow with the board: when the half width goes from 4
    // to 6, an offset of 2 becomes 3. The minimum side above keeps this divisor from being zero at
    // the next call.
    const float growth = halfSize.x / viewportHalfSize_.x;
    viewportHalfSize_ = halfSize;
    layoutOrigin_ = borders.Center();
    Place(scale_, offset_ * growth);
}

void PlayFieldView::ResetView() {
    Place(1, {});
}

void PlayFieldView::SetAllowUserGestures(bool allowed) {
    allowUserGestures_ = allowed;
    if (!allowed) ResetView();
}

void PlayFieldView::ApplyPinch(float scaleFactor, Vec2 worldCentroid) {
    if (!allowUserGestures_ || scaleFactor <= 0) return;
    const Vec2 held = WorldToLayout(worldCentroid);
    const float scale = PlayFieldViewMath::ClampScale(scale_ * scaleFactor);
    // Solves centroid = held * scale + offset + origin * (1 - scale) for the offset. With origin 0
    // and scale going from 1 to 2, a centroid at 3 gives 3 - 6 = -3. Place may still clamp the
    // result, and then the held point moves.
    Place(scale, worldCentroid - held * scale - layoutOrigin_ * (1 - scale));
}

void PlayFieldView::ApplyPan(Vec2 worldDelta) {
    if (allowUserGestures_) Place(scale_, offset_ + worldDelta);
}

Vec2 PlayFieldView::WorldToLayout(Vec2 worldPos) const {
    return (worldPos - ObjectPosition()) / scale_;
}

void PlayFieldView::Place(float scale, Vec2 offset) {
    scale_ = scale;
    offset_ = PlayFieldViewMath::ClampOffset(offset, scale, viewportHalfSize_);
    Object().SetLocalPosition(ObjectPosition()).SetLocalScale({scale_, scale_});
}

Vec2 PlayFieldView::ObjectPosition() const {
    // Scaling works from the object's own origin, and the second term brings the centre of the
    // board back: a centre at 4 with scale 2 gives -4, and 4 * 2 - 4 is 4 again.
    return offset_ + layoutOrigin_ * (1 - scale_);
}

}  // namespace vintaro
