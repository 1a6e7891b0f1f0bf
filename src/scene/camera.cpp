/*
 * Scales by the current screen height around the screen's middle: at 800 by 600, world (1, 0) is
 * (460, 300).
 */
#include "scene/camera.h"

#include "platform/device.h"

namespace vintaro::Camera {

float PixelsPerUnit() {
    return Device::ScreenSize().y / kWorldHeight;
}

Vec2 ScreenToWorld(Vec2 point) {
    return (point - Device::ScreenSize() / 2) / PixelsPerUnit();
}

Vec2 WorldToScreen(Vec2 point) {
    return point * PixelsPerUnit() + Device::ScreenSize() / 2;
}

}  // namespace vintaro::Camera
