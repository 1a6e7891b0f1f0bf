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
    // Fonts follow the density alone, while a wide screen's column is low. A field as high as on the upright screen
    // of the reference size holds its text with the padding that it has there.
    const float uprightInputHeight = VirtualScreenMetrics::kReferenceSize.y * DialogInputFieldHeightPercent / 100;
    const float buttonFont = MobileUiFontScale::ScaledTextFontSize(FontSizeButton);
    const float bodyFont = buttonFont + DialogBodyFontSizeOverButton;
    return {
        .ButtonHeight = height(DialogButtonHeightPercent),
        .Spacing = height(DialogControlSpacingPercent),
        .TreeViewportHeight = height(DialogTreeViewportHeightPercent),
        .PanelPaddingTop = height(DialogPanelPaddingVerticalPercent),
        .PanelPaddingBottom = height(DialogPanelPaddingVerticalPercent),
        .PanelPaddingHorizontal = VirtualScreenMetrics::WidthCanvasUnits(DialogPanelPaddingHorizontalPercent, column),
        .LabelRowHeight = height(DialogLabelRowHeightPercent),
        .TitleRowHeight = height(DialogTitleRowHeightPercent),
        .InputFieldHeight = std::max(height(DialogInputFieldHeightPercent), uprightInputHeight),
        .MessageHeight = height(DialogMessageHeightPercent),
        .TreeRowHeight = height(DialogTreeRowHeightPercent),
        .RadioButtonSize = height(DialogRadioButtonSizePercent),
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
