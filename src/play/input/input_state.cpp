/*
 * Each frame runs in a fixed order: the pointers, then the pinch, which needs their position and
 * count, then the events derived from both. Between frames the class remembers where and when the
 * press began, whether a second finger joined, and the last pinch distance. After a Reset a finger
 * still held derives nothing until a new press, because wasLow0_ is gone.
 */
#include "play/input/input_state.h"

#include <cmath>

#include "platform/input.h"
#include "play/field/play_field_view.h"
#include "settings/game_settings.h"

namespace vintaro {

bool PointerClickClassifier::IsDragOrDrop(Vec2 downPos, Vec2 currentPos, double elapsedSeconds) {
    const float travel = std::abs(currentPos.x - downPos.x) + std::abs(currentPos.y - downPos.y);
    return travel > GameSettings::CLICK_DEFINITION_MAX_PIXELS_DIFF_FOR_CLICK ||
           elapsedSeconds > GameSettings::CLICK_DEFINITION_MAX_SECONDS_DIFF_FOR_CLICK;
}

void InputState::Update(const InputFrame& input, bool pressBeganOnUi, double nowSeconds) {
    ReadPointers(input);
    ReadPinch(input);
    takenByUi = !input.touches.empty() && pressBeganOnUi;
    DeriveEvents(nowSeconds);
}

void InputState::ReadPointers(const InputFrame& input) {
    touchCount = static_cast<int>(input.touches.size());
    if (touchCount == 0) {
        down0 = low0 = up0 = false;
        suppressPointer0Click = multiTouchSaw_ = panTracking_ = false;
        return;
    }
    const Touch& first = input.touches.front();
    down0 = first.phase == TouchPhase::Began;
    up0 = first.IsOver();
    low0 = !down0 && !up0;
    pos0 = first.position;

    if (touchCount > 1) {
        multiTouchSaw_ = true;
        panTracking_ = false;
    }
    // Copied before the line below clears multiTouchSaw_, so the release of the last finger after
    // a pinch is still suppressed.
    suppressPointer0Click = multiTouchSaw_;
    if (touchCount == 1 && up0) multiTouchSaw_ = false;
}

void InputState::ReadPinch(const InputFrame& input) {
    if (touchCount > 1) {
        const Vec2 pos1 = input.touches[1].position;
        const float distance = (pos1 - pos0).Length();
        pinchActive = true;
        pinchCentroid = (pos0 + pos1) / 2;
        pinchScaleFactor = PlayFieldGestureClassifier::PinchScaleFactor(lastPinchDistance_, distance);
        lastPinchDistance_ = distance;
        return;
    }
    // Zero stands for no previous distance; without it a new pinch would be measured against the
    // end of an old one.
    lastPinchDistance_ = 0;
    pinchActive = input.pinchFactor != 1;
    pinchCentroid = input.pointer;
    pinchScaleFactor = input.pinchFactor;
    // ReadPointers has already run, so the wheel does not set multiTouchSaw_ and suppresses no
    // click.
    if (pinchActive) touchCount = 2;
}

void InputState::DeriveEvents(double nowSeconds) {
    derClick0 = derDrop0 = false;
    panDeltaScreen = {};
    if (down0) {
        lastDownPos0 = lastPanPos0_ = pos0;
        lastDownSeconds_ = nowSeconds;
        wasLow0_ = true;
        derDrag0 = false;
        // Only a press starts a pan and a second finger ends it, so the finger left over after a
        // pinch yields no pan delta.
        panTracking_ = touchCount == 1;
        return;
    }
    if (!wasLow0_) return;

    const bool beyondClick = PointerClickClassifier::IsDragOrDrop(lastDownPos0, pos0, nowSeconds - lastDownSeconds_);
    if (low0) {
        // Judged anew in each held frame: a pointer held still for too long becomes a drag too.
        derDrag0 = beyondClick;
        if (panTracking_) panDeltaScreen = pos0 - lastPanPos0_;
        lastPanPos0_ = pos0;
        return;
    }
    if (!suppressPointer0Click) {
        derDrop0 = derDrag0 || beyondClick;
        derClick0 = !derDrop0;
    }
    derDrag0 = wasLow0_ = false;
}

}  // namespace vintaro
