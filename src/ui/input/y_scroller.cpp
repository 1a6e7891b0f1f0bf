/*
 * Takes the object's and the pointer's height at the press and places the object from both while
 * the touch lasts, so steps never add up errors.
 */
#include "ui/input/y_scroller.h"

#include "platform/device.h"
#include "platform/input.h"
#include "scene/scene_object.h"

namespace vintaro {

void YScroller::Tick() {
    const InputFrame& input = Device::Input();
    UiRect& rect = Object().Rect();
    if (input.touches.empty()) {
        // The wheel counts only while nothing touches: a value of 2 lowers y by 20.
        if (input.wheel != 0) rect.SetPosition(rect.Position() - Vec2{0, SCROLL_FACTOR * input.wheel});
        return;
    }
    const Touch& touch = input.touches.front();
    if (touch.phase == TouchPhase::Began) {
        downPointerY_ = touch.position.y;
        downAnchoredPosY_ = rect.Position().y;
    } else if (!touch.IsOver()) {
        rect.SetPosition({rect.Position().x, downAnchoredPosY_ + MOVE_FACTOR * (touch.position.y - downPointerY_)});
    }
}

}  // namespace vintaro
