/*
 * Covers the area above the board and, on a screen that uses side margins, the strips to the left
 * and right. The three fills share one draw order, in front of the board and the firework but
 * behind the key pad. Layout places them by the settings, screen and camera of the moment, so it
 * must run again when these change.
 */
#include "play/field/play_backdrop.h"

#include "base/numeric.h"
#include "play/field/draw_order.h"
#include "play/field/screen_area.h"
#include "scene/camera.h"
#include "scene/scene_object.h"
#include "scene/world.h"
#include "settings/game_settings.h"
#include "ui/metrics/virtual_screen.h"

namespace vintaro {

namespace {

WorldSprite& AddFill(SceneObject& parent, const char* name) {
    return parent.AddChild(name).Add<WorldSprite>(Sprite(), DrawOrder::kSurround);
}

}  // namespace

PlayBackdrop::PlayBackdrop(SceneObject& parent)
    : behindBars_(AddFill(parent, "Backdrop")),
      leftMargin_(AddFill(parent, "VirtualScreenMarginLeft")),
      rightMargin_(AddFill(parent, "VirtualScreenMarginRight")) {}

Color PlayBackdrop::MarginColor() {
    // The setting is a percentage, and the clamp makes 120 give white just as 100 does.
    const float grey = Clamp01(GameSettings::Standard().VirtualScreenMarginBrightnessPercent / 100);
    return {grey, grey, grey};
}

void PlayBackdrop::SetColor(Color color) {
    behindBars_.SetColor(color);
}

void PlayBackdrop::Layout() {
    const float boardTopPercent = GameSettings::Standard().PlayFieldBackgroundToYPercent;
    CoverArea(behindBars_.Object(), ConvertAreaPercentageInRectangle(0, 100, boardTopPercent, 100));
    UpdateVirtualScreenMargins();
}

void PlayBackdrop::UpdateVirtualScreenMargins() {
    const VirtualScreenRect screen = VirtualScreen::ComputeCurrent();
    const auto place = [&screen](WorldSprite& margin, float fromX, float toX) {
        margin.Object().SetActive(screen.UsesSideMargins());
        margin.SetColor(MarginColor());
        CoverArea(margin.Object(), Rect::FromCorners(Camera::ScreenToWorld({fromX, 0}),
                                                     Camera::ScreenToWorld({toX, screen.PhysicalHeight})));
    };
    // With a virtual screen from 500 to 1500 on a physical width of 2000, the left margin covers 0
    // to 500 and the right one 1500 to 2000.
    place(leftMargin_, 0, screen.Left);
    place(rightMargin_, screen.Right, screen.PhysicalWidth);
}

}  // namespace vintaro
