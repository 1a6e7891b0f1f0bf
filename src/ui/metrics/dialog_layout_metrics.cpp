#include "ui/metrics/dialog_layout_metrics.h"

#include <algorithm>

#include "platform/device.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {

namespace {

/// Leaves accents and descenders clear of a field's frame.
constexpr float kMaxFontPerFieldHeight = 0.72F;

}  // namespace

DialogLayoutMetrics DialogLayoutMetrics::Compute(float minimalYXRatioPercent) {
    const Vec2 screen = Device::ScreenSize();
    return Compute(minimalYXRatioPercent, screen.x, screen.y);
}

DialogLayoutMetrics DialogLayoutMetrics::Compute(float minimalYXRatioPercent, float physicalWidth,
                                                 float physicalHeight) {
    using namespace TarvoUiTheme;
    const VirtualScreenRect column = VirtualScreen::Compute(physicalWidth, physicalHeight, minimalYXRatioPercent);
    const auto height = [&column](float percent) { return VirtualScreenMetrics::HeightLayoutUnits(percent, column); };
    // Fonts follow the density alone, while a wide screen's column is low. A control that holds text is at least as
    // high as on the upright screen of the reference size, so that it keeps the room around its text that it has
    // there; the column scrolls instead. Gaps and margins stay shares of the column.
    const auto textHeight = [&height](float percent) {
        return std::max(height(percent), VirtualScreenMetrics::kReferenceSize.y * percent / 100);
    };
    const float buttonFont = MobileUiFontScale::ScaledTextFontSize(FontSizeButton);
    const float bodyFont = buttonFont + DialogBodyFontSizeOverButton;
    return {
        .ButtonHeight = textHeight(DialogButtonHeightPercent),
        .Spacing = height(DialogControlSpacingPercent),
        .TreeViewportHeight = height(DialogTreeViewportHeightPercent),
        .PanelPaddingTop = height(DialogPanelPaddingVerticalPercent),
        .PanelPaddingBottom = height(DialogPanelPaddingVerticalPercent),
        .PanelPaddingHorizontal = VirtualScreenMetrics::WidthCanvasUnits(DialogPanelPaddingHorizontalPercent, column),
        .LabelRowHeight = textHeight(DialogLabelRowHeightPercent),
        .TitleRowHeight = textHeight(DialogTitleRowHeightPercent),
        .InputFieldHeight = textHeight(DialogInputFieldHeightPercent),
        .MessageHeight = textHeight(DialogMessageHeightPercent),
        .TreeRowHeight = textHeight(DialogTreeRowHeightPercent),
        .RadioButtonSize = textHeight(DialogRadioButtonSizePercent),
        .ButtonFontSize = buttonFont,
        .BodyFontSize = bodyFont,
        .TitleFontSize = bodyFont + DialogTitleFontSizeOverBody,
        .TreeFontSize = bodyFont,
        .RadioFontSize = bodyFont,
        .MinimalYXRatioPercent = minimalYXRatioPercent,
        .VirtualScreenHeight = column.Height(),
        .VirtualScreenWidth = column.Width(),
        .VirtualScreenLayoutWidth =
            column.Width() / VirtualScreenMetrics::ComputeCanvasScaleFactor(physicalWidth, physicalHeight),
    };
}

float DialogLayoutMetrics::HeightLayoutUnits(float percent) const {
    return VirtualScreenMetrics::HeightLayoutUnits(percent, VirtualScreen::ComputeCurrent(MinimalYXRatioPercent));
}

float DialogLayoutMetrics::HeightLayoutUnits(float percent, float physicalWidth, float physicalHeight) const {
    return VirtualScreenMetrics::HeightLayoutUnits(
        percent, VirtualScreen::Compute(physicalWidth, physicalHeight, MinimalYXRatioPercent));
}

float DialogLayoutMetrics::FieldFontSize() const {
    return std::min(BodyFontSize, InputFieldHeight * kMaxFontPerFieldHeight);
}

float DialogLayoutMetrics::RadioRowHeight() const {
    return std::max(RadioButtonSize, LabelRowHeight);
}

}  // namespace vintaro
