// Zoom and pan of the play field. It moves and scales the field's object; "layout" is where things lie when unzoomed.
#pragma once

#include "base/geometry.h"
#include "scene/component.h"

namespace vintaro {

namespace PlayFieldViewMath {

float ClampScale(float scale);
bool IsZoomed(float scale);
/// Keeps the zoomed board over the whole of its viewport.
Vec2 ClampOffset(Vec2 offset, float scale, Vec2 viewportHalfSize);

}  // namespace PlayFieldViewMath

enum class PlayFieldGestureKind { None = 0, Pinch = 1, Pan = 2 };

namespace PlayFieldGestureClassifier {

PlayFieldGestureKind Classify(int touchCount, float scale, bool userGesturesAllowed);
/// 1 when there is no previous distance.
float PinchScaleFactor(float previousDistance, float currentDistance);
/// On a zoomed board a swipe is a pan.
bool AllowsTutorialSwipe(float scale);

}  // namespace PlayFieldGestureClassifier

class PlayFieldView final : public Component {
public:
    using Component::Component;

    /// The bounds of the unzoomed board. The zoom stays, and so does the part of the board that is in view.
    void ConfigureViewport(const Rect& borders);
    void ResetView();

    bool AllowUserGestures() const { return allowUserGestures_; }
    /// Forbidding them also resets the view.
    void SetAllowUserGestures(bool allowed);

    /// The point under `worldCentroid` stays there.
    void ApplyPinch(float scaleFactor, Vec2 worldCentroid);
    void ApplyPan(Vec2 worldDelta);

    Vec2 WorldToLayout(Vec2 worldPos) const;
    float Scale() const { return scale_; }
    Vec2 Offset() const { return offset_; }
    bool IsZoomed() const { return PlayFieldViewMath::IsZoomed(scale_); }

private:
    void Place(float scale, Vec2 offset);
    Vec2 ObjectPosition() const;

    float scale_ = 1;
    Vec2 offset_;
    Vec2 viewportHalfSize_{1, 1};
    Vec2 layoutOrigin_;
    bool allowUserGestures_ = true;
};

}  // namespace vintaro
