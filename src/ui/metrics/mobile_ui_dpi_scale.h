// Turns the screen's density into the factor by which font sizes grow.
#pragma once

namespace vintaro::MobileUiDpiScale {

inline constexpr float ReferenceDpi = 160;
inline constexpr float MinScale = 1.5F;
inline constexpr float MaxScale = 3;
/// For a screen that reports no density.
inline constexpr float FallbackScale = 2;
/// The column width in pixels that base font sizes are meant for.
inline constexpr float DesignVirtualWidth = 400;
inline constexpr float MinVirtualScreenScale = 1;

float ScaleOfDpi(float dpi);
/// The scale of this device.
float ComputeScale();
/// The same, lowered (to no less than 1) for a narrow column.
float ComputeScaleForVirtualScreen(float physicalWidth, float physicalHeight, float minimalYXRatioPercent);

}  // namespace vintaro::MobileUiDpiScale
