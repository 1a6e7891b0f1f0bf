/*
 * Gives the captions, choosers and zones of the target info bar a common look. The font size is
 * derived from the height of the band on the current screen, and AddCaption and AddCodeChooser
 * both build on it, so the two faces of the bar match.
 */
#include "play/bars/target_info/target_info_bar_layout.h"

#include <utility>

#include "scene/dropdown.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "settings/game_settings.h"
#include "ui/bars/game_message_bar_text_fit.h"
#include "ui/metrics/virtual_screen.h"
#include "ui/theme/tarvo_ui_theme.h"
#include "ui/widgets/dropdowns.h"

namespace vintaro::TargetInfoBarLayout {
namespace {

// Taken from the same two edges by which the controller places the band, so the font size follows
// if they are moved.
constexpr float kHeightPercent = GameSettings::TargetInfoBarToYPercent - GameSettings::TargetInfoBarFromYPercent;
constexpr Color kWidgetZoneBackgroundColor = kWhite.WithAlpha(0.5F);
constexpr Color kWidgetZoneBorderColor = TarvoUiTheme::ButtonBorder.WithAlpha(0.45F);
constexpr Insets kCaptionInsets = Insets::Of(4, 0);

}  // namespace

// Percent become units of the virtual screen here: a band of 5 percent on a screen 1000 high is 50
// high. The result holds for the screen at the time of the call.
float CaptionFontSize() {
    const float barHeight = kHeightPercent / 100 * VirtualScreen::ComputeCurrent().Height();
    return GameMessageBarTextFit::CaptionFontSizeForControlHeight(GameMessageBarTextFit::RepresentationCodeFontSize(),
                                                                  barHeight);
}

void ApplyWidgetZoneBackground(Image& background) {
    background.SetColor(kWidgetZoneBackgroundColor)
        .SetCornerRadius(TarvoUiTheme::ButtonCornerRadius)
        .SetBorder(TarvoUiTheme::BorderWidthOverlay, kWidgetZoneBorderColor);
}

Label& AddCaption(SceneObject& zone, std::string name, Align alignment) {
    auto& caption = zone.AddChild(std::move(name)).Add<Label>();
    caption.Object().Rect().Stretch(kCaptionInsets);
    GameMessageBarTextFit::ApplyRepresentationCaptionStyle(caption, alignment, CaptionFontSize());
    return caption;
}

Dropdown& AddCodeChooser(SceneObject& zone, std::string name, Align alignment, std::function<void(int)> onChanged) {
    // Worked out once, so that the closed chooser and the height of its items rest on the same
    // size.
    const float fontSize = CaptionFontSize();
    Dropdown& chooser = TarvoDialogScaffold::CreateBarDropdown(zone, std::move(name), std::move(onChanged));
    TarvoDialogScaffold::ApplyBarDropdownLayout(chooser, fontSize,
                                                GameMessageBarTextFit::RepresentationDropdownItemHeight(fontSize));
    // Comes after the general dropdown layout, so that the bar's own caption style has the last
    // word.
    GameMessageBarTextFit::ApplyRepresentationCaptionStyle(chooser.Caption(), alignment, fontSize);
    ApplyWidgetZoneBackground(chooser.Background());
    return chooser;
}

}  // namespace vintaro::TargetInfoBarLayout
