/*
 * Works out font sizes from the density scale and puts them on labels in one of two ways. A fixed
 * size switches automatic sizing off, while a fitted one gives the label a range to shrink in.
 * Sizes for dialogs come ready from DialogLayoutMetrics, whose button size was itself made by
 * ScaledTextFontSize, so they must not be scaled a second time here.
 */
#include "ui/metrics/mobile_ui_font_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/device.h"
#include "scene/button.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "ui/metrics/mobile_ui_dpi_scale.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/theme/tarvo_ui_styles.h"

namespace vintaro::MobileUiFontScale {

namespace {

constexpr float kMaxFontSize = 56;
constexpr float kMinColumnFontSize = 29.7F;
constexpr float kMinControlFontSize = 16.5F;

constexpr float kMinFittedFontSize = 8;
constexpr float kMinFittedMargin = 2;
constexpr float kFittedMarginRatio = 0.3F;
constexpr float kFittedLineSpacing = -10;
constexpr float kActionButtonMinScale = 0.45F;

// Automatic sizing left by an earlier FitButtonLabel has to go first, or the label could still
// pick its own size. Without a colour the label keeps the one it has.
void SetFixedSize(Label& label, float size, std::optional<Color> color) {
    label.ClearAutoSize().SetFontSize(size);
    if (color) label.SetColor(*color);
}

}  // namespace

float ScaledTextFontSize(float baseSize) {
    const float base = baseSize > 0 ? baseSize : TarvoUiStyleProvider::Current().FontSizeBody;
    // At a scale of 3 a base of 16 gives 48, while a base of 20 would give 60 and is cut to 56.
    return std::min(base * MobileUiDpiScale::ComputeScale(), kMaxFontSize);
}

float ScaledTextFontSizeForVirtualScreen(float minimalYXRatioPercent, float physicalWidth, float physicalHeight) {
    const float width = physicalWidth > 0 ? physicalWidth : Device::ScreenSize().x;
    const float height = physicalHeight > 0 ? physicalHeight : Device::ScreenSize().y;
    const float scale = MobileUiDpiScale::ComputeScaleForVirtualScreen(width, height, minimalYXRatioPercent);
    // Unlike ScaledTextFontSize, this has a lower limit too, so a narrow column cannot push body
    // text under 29.7.
    return std::clamp(scale * TarvoUiTheme::FontSizeBody, kMinColumnFontSize, kMaxFontSize);
}

float FontSizeFromControlHeight(float controlHeight, float minimalYXRatioPercent, float physicalWidth,
                                float physicalHeight) {
    // The upper bound is itself never below 29.7, so it stays above the lower bound of 16.5 as
    // std::clamp requires.
    return std::clamp(TarvoUiTheme::DialogFontHeightRatio * controlHeight, kMinControlFontSize,
                      ScaledTextFontSizeForVirtualScreen(minimalYXRatioPercent, physicalWidth, physicalHeight));
}

float ScaledDropdownItemHeight(const DialogLayoutMetrics& metrics) {
    return std::ceil(metrics.BodyFontSize + metrics.Spacing);
}

void ApplyToButton(Button& button, float fontSize) {
    if (auto* label = button.Object().GetInChildren<Label>()) SetFixedSize(*label, fontSize, std::nullopt);
}

void FitButtonLabel(Button& button, float maxFontSize, float minScale) {
    auto* label = button.Object().GetInChildren<Label>();
    if (label == nullptr) return;
    const float margin = std::max(kMinFittedMargin, kFittedMarginRatio * maxFontSize);
    // A size of 40 with a scale of 0.45 may shrink to 18. The outer min keeps the range valid for
    // tiny sizes: with a maximum of 6 the lower end is 6, not 8.
    const float minFontSize = std::min(maxFontSize, std::max(kMinFittedFontSize, maxFontSize * minScale));
    label->SetMargins(Insets::Of(margin, kFittedMarginRatio * margin))
        .SetFontSize(maxFontSize)
        .SetAutoSize(minFontSize, maxFontSize)
        .SetWrapping(true)
        .SetOverflow(TextOverflow::Overflow)
        .SetLineSpacing(kFittedLineSpacing);
}

void ApplyActionButtonSizes(Button& button, const DialogLayoutMetrics& metrics) {
    FitButtonLabel(button, metrics.ButtonFontSize, kActionButtonMinScale);
    button.Object().Ensure<LayoutSizes>().SetHeight(metrics.ButtonHeight);
}

void ApplyMenuActionButton(Button& button, const DialogLayoutMetrics& metrics) {
    TarvoUiStyles::ApplyActionButton(button);
    ApplyActionButtonSizes(button, metrics);
}

void ApplyTextLabel(Label& label, float baseFontSize, std::optional<Color> color) {
    SetFixedSize(label, ScaledTextFontSize(baseFontSize), color);
}

void ApplyTextLabel(Label& label, const DialogLayoutMetrics& metrics, std::optional<Color> color) {
    SetFixedSize(label, metrics.BodyFontSize, color);
}

}  // namespace vintaro::MobileUiFontScale
