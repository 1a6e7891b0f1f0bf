/*
 * Turns percentages of the virtual screen into world rectangles, converts between the two
 * rectangle types, and stretches objects over an area.
 */
#include "play/field/screen_area.h"

#include "scene/camera.h"
#include "scene/scene_object.h"
#include "ui/metrics/virtual_screen.h"

namespace vintaro {

Rect ConvertAreaPercentageInRectangle(float xFromPercent, float xToPercent, float yFromPercent, float yToPercent) {
    const VirtualScreenRect screen = VirtualScreen::ComputeCurrent();
    const Vec2 origin = Camera::ScreenToWorld({screen.Left, screen.Bottom});
    // The world size of one percent. If the screen spans -8 to 8, that is 0.16, and 25 percent
    // lies at -8 + 4 = -4.
    const Vec2 percent = (Camera::ScreenToWorld({screen.Right, screen.Top}) - origin) / 100;
    return Rect::FromCorners(origin + percent * Vec2{xFromPercent, yFromPercent},
                             origin + percent * Vec2{xToPercent, yToPercent});
}

Rect ToRect(const Rectangle& area) {
    return {static_cast<float>(area.LeftBottomX), static_cast<float>(area.LeftBottomY),
            static_cast<float>(area.Width()), static_cast<float>(area.Height())};
}

Rectangle ToRectangle(const Rect& area) {
    return {area.Left(), area.Bottom(), area.Right(), area.Top()};
}

void CoverArea(SceneObject& object, const Rect& area) {
    // The size serves directly as the scale, which fits a sprite of one unit by one. Both values
    // are local, so the area has to be given in the space of the object's parent.
    object.SetLocalPosition(area.Center()).SetLocalScale(area.Size());
}

}  // namespace vintaro
