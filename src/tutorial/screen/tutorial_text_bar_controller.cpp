/*
 * Shows a rich text in a bar that spans part of the current screen column. ShowText brings the bar
 * up and lays it out before setting the text; a resize lays it out again. Hiding also drops the
 * text, so a bar that is shown again without one starts empty.
 */
#include "tutorial/screen/tutorial_text_bar_controller.h"

#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "tutorial/screen/tutorial_rich_text.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/metrics/virtual_screen.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {
namespace {

constexpr float HorizontalFromFraction = 0.03F;
constexpr float HorizontalToFraction = 0.97F;
constexpr float FontSizeMaxBase = 18;
constexpr float FontSizeMinBase = 9;
constexpr Color BarColor{0.92F, 0.97F, 1, 0.96F};
constexpr float kCornerRadius = 18;

}  // namespace

TutorialTextBarController::TutorialTextBarController(SceneObject& object, const TutorialBarPlace& place)
    : Component(object), place_(place), label_(object.AddChild("Label").Add<Label>()) {
    using MobileUiFontScale::ScaledTextFontSize;
    object.Add<Image>(BarColor)
        .SetCornerRadius(kCornerRadius)
        .SetBorder(3, TarvoUiTheme::TutorialNavButtonPressed)
        .SetTakesHits(false);
    label_.Object().Rect().Stretch().SetOffsets({20, 6}, {-20, -6});
    label_.SetColor(TarvoUiTheme::ButtonText)
        .SetAlignment(Align::Center)
        .SetRichText(true)
        .SetAutoSize(ScaledTextFontSize(FontSizeMinBase), ScaledTextFontSize(FontSizeMaxBase));
}

TutorialTextBarController& TutorialTextBarController::EnsureOn(SceneObject& canvas, const TutorialBarPlace& place) {
    // The object name is the key, so bars with different names can stand on one canvas.
    auto& bar = canvas.EnsureChild(place.objectName).Ensure<TutorialTextBarController>(place);
    bar.Hide();
    return bar;
}

void TutorialTextBarController::ShowText(std::string_view text) {
    Show();
    // The colour comes from the label itself, so marked words are written in the same colour as
    // the rest.
    label_.SetText(TutorialRichText::KeepStandardFontInsideMark(text, label_.GetColor()));
}

void TutorialTextBarController::ClearText() {
    label_.SetText({});
}

void TutorialTextBarController::Show() {
    Object().SetActive(true);
    Object().BringToFront();
    // The constructor sets no span for the bar, so this gives it its first place.
    LayOut();
}

void TutorialTextBarController::Hide() {
    ClearText();
    Object().SetActive(false);
}

void TutorialTextBarController::LayOut() {
    const VirtualScreenRect column = VirtualScreen::ComputeCurrent();
    // Sideways, the fractions are of the column and are converted to the canvas; upwards, 79 and
    // 91 percent become 0.79 and 0.91.
    Object().Rect().Span({column.NormalizedX(HorizontalFromFraction), place_.FromYPercent / 100},
                         {column.NormalizedX(HorizontalToFraction), place_.ToYPercent / 100});
}

}  // namespace vintaro
