/*
 * Divides the density by a reference, within limits, and lets a narrow column lower the result.
 */
#include "ui/metrics/mobile_ui_dpi_scale.h"

#include <algorithm>

#include "platform/device.h"
#include "ui/metrics/virtual_screen.h"

namespace vintaro::MobileUiDpiScale {

float ScaleOfDpi(float dpi) {
    // 320 gives 2; 560 would give 3.5 and is held at 3.
    return dpi > 0 ? std::clamp(dpi / ReferenceDpi, MinScale, MaxScale) : FallbackScale;
}

float ComputeScale() {
    return ScaleOfDpi(Device::kDpi);
}

float ComputeScaleForVirtualScreen(float physicalWidth, float physicalHeight, float minimalYXRatioPercent) {
    const float columnWidth = VirtualScreen::Compute(physicalWidth, physicalHeight, minimalYXRatioPercent).Width();
    // ComputeScale() is at least 1.5, so the bounds stay in order.
    return std::clamp(columnWidth / DesignVirtualWidth, MinVirtualScreenScale, ComputeScale());
}

}  // namespace vintaro::MobileUiDpiScale
