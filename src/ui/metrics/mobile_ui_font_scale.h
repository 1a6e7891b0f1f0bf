// Scales base font sizes by the screen's density, and applies sizes to buttons and labels.
#pragma once

#include <optional>

#include "base/color.h"
#include "ui/metrics/dialog_layout_metrics.h"

namespace vintaro {

class Button;
class Label;

namespace MobileUiFontScale {

/// At most 56. A base that is not above 0 means the palette's body size.
float ScaledTextFontSize(float baseSize);
/// The body size for a column of this screen. A width or height that is not above 0 means the current screen.
float ScaledTextFontSizeForVirtualScreen(float minimalYXRatioPercent, float physicalWidth, float physicalHeight);
/// A size that suits a control of this height.
float FontSizeFromControlHeight(float controlHeight,
                                float minimalYXRatioPercent = VirtualScreen::MinimalYXRatioPercent(),
                                float physicalWidth = 0, float physicalHeight = 0);
float ScaledDropdownItemHeight(const DialogLayoutMetrics& metrics);

/// Gives the button's label exactly this size.
void ApplyToButton(Button& button, float fontSize);
/// Lets the button's label wrap and shrink, down to `minScale` of the size, until it fits.
void FitButtonLabel(Button& button, float maxFontSize, float minScale);
/// ButtonHeight, and a label of ButtonFontSize that shrinks when its text would not fit.
void ApplyActionButtonSizes(Button& button, const DialogLayoutMetrics& metrics);
/// The same, together with the colours of an action button.
void ApplyMenuActionButton(Button& button, const DialogLayoutMetrics& metrics = DialogLayoutMetrics::Compute());

/// A fixed size: the scaled base size, or BodyFontSize.
void ApplyTextLabel(Label& label, float baseFontSize, std::optional<Color> color = std::nullopt);
void ApplyTextLabel(Label& label, const DialogLayoutMetrics& metrics, std::optional<Color> color = std::nullopt);

}  // namespace MobileUiFontScale

}  // namespace vintaro
