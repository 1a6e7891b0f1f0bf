/*
 * Works out text sizes for the bars and styles their labels. Base sizes are scaled anew at each
 * call, so nothing here goes stale when the scale changes. The label styles differ in how they
 * treat a long text: it shrinks within a range, stays at the smallest size and overflows, or
 * shrinks and then ends in an ellipsis.
 */
#include "ui/bars/game_message_bar_text_fit.h"

#include <algorithm>

#include "scene/label.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro::GameMessageBarTextFit {
namespace {

constexpr float kLargestBaseSize = 22;
constexpr float kSmallestBaseSize = 16;
constexpr float kSmallestCaptionSize = 8;
constexpr float kCaptionShareOfHeight = 0.85F;
/// A window shows a canvas unit at about half a pixel, so these make 16-pixel text and rows that a mouse can hit.
constexpr float kLegibleFontSize = 32;
constexpr float kItemPadding = 22;

}  // namespace

float ScaledFontSizeMax() {
    return MobileUiFontScale::ScaledTextFontSize(kLargestBaseSize);
}

float ScaledFontSizeMin() {
    return MobileUiFontScale::ScaledTextFontSize(kSmallestBaseSize);
}

// A scaled minimum of 20 is raised to 32, while one of 40 stays.
float RepresentationCodeFontSize() {
    return std::max(ScaledFontSizeMin(), kLegibleFontSize);
}

float RepresentationTooltipFontSize() {
    return RepresentationCodeFontSize();
}

// With a font size of 32 and a scaled minimum of 20, a row is 32 + 22 = 54 high.
float RepresentationDropdownItemHeight(float fontSize) {
    return std::max(fontSize, ScaledFontSizeMin()) + kItemPadding;
}

// A preferred size of 30 in a control 20 high gives 17; at a height of 5 the share is 4.25, so the
// floor of 8 applies. A height below 1 sets no limit.
float CaptionFontSizeForControlHeight(float preferredFontSize, float controlHeight) {
    const float preferred = std::max(kSmallestCaptionSize, preferredFontSize);
    if (controlHeight < 1) return preferred;
    return std::min(preferred, std::max(kSmallestCaptionSize, kCaptionShareOfHeight * controlHeight));
}

bool NeedsHorizontalScroll(float preferredWidth, float viewportWidth, float epsilon) {
    return preferredWidth > viewportWidth + epsilon;
}

void ApplyBaseTextStyle(Label& label) {
    label.SetColor(TarvoUiTheme::ButtonText)
        .SetAlignment(Align::Left)
        .SetWrapping(false)
        .SetOverflow(TextOverflow::Overflow);
}

void ApplyAutoSizeRange(Label& label) {
    ApplyBaseTextStyle(label);
    label.SetAutoSize(ScaledFontSizeMin(), ScaledFontSizeMax());
}

void LockToMinFontSize(Label& label) {
    ApplyBaseTextStyle(label);
    // Drops a range set earlier by ApplyAutoSizeRange, so that the fixed size holds.
    label.ClearAutoSize().SetFontSize(ScaledFontSizeMin());
}

void ApplyRepresentationCaptionStyle(Label& label, Align alignment, float fontSize) {
    // The inner max keeps the upper end of the range from falling below its lower end of 8.
    label.SetColor(TarvoUiTheme::ButtonText)
        .SetAlignment(alignment)
        .SetWrapping(false)
        .SetOverflow(TextOverflow::Ellipsis)
        .SetAutoSize(kSmallestCaptionSize, std::max(kSmallestCaptionSize, fontSize));
}

}  // namespace vintaro::GameMessageBarTextFit
