/*
 * Cuts a centred column out of the screen and converts shares of it into canvas units. Compute
 * works in pixels, and the metrics functions divide the canvas scale out again. The ratio used by
 * default lives in one shared service, so setting it affects later calls but not rectangles
 * already computed.
 */
#include "ui/metrics/virtual_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/device.h"

namespace vintaro {

namespace {

struct ColumnShape {
    float minimalYXRatioPercent = 100;
};

}  // namespace

float VirtualScreen::MinimalYXRatioPercent() {
    return Runtime::Service<ColumnShape>().minimalYXRatioPercent;
}

void VirtualScreen::SetMinimalYXRatioPercent(float percent) {
    Runtime::Service<ColumnShape>().minimalYXRatioPercent = percent;
}

VirtualScreenRect VirtualScreen::Compute(float physicalWidth, float physicalHeight, float minimalYXRatioPercent) {
    const float width = std::max(physicalWidth, 1.0F);
    const float height = std::max(physicalHeight, 1.0F);
    // A 1920 by 1080 screen at 100 percent gets a column 1080 wide, from 420 to 1500. At 1080 by
    // 1920 the height would allow 1920, so the screen's width limits it.
    const float columnWidth = std::min(height * 100 / std::max(minimalYXRatioPercent, 1.0F), width);
    const float left = (width - columnWidth) / 2;
    return {.Left = left, .Right = left + columnWidth, .Top = height, .PhysicalWidth = width, .PhysicalHeight = height};
}

VirtualScreenRect VirtualScreen::ComputeCurrent(float minimalYXRatioPercent) {
    const Vec2 screen = Device::ScreenSize();
    return Compute(screen.x, screen.y, minimalYXRatioPercent);
}

float VirtualScreenMetrics::ComputeCanvasScaleFactor(float physicalWidth, float physicalHeight) {
    // Only the area counts, so turning the screen leaves the scale unchanged: 1080 by 1920 and
    // 1920 by 1080 both give 1.
    const float area = std::max(physicalWidth, 1.0F) * std::max(physicalHeight, 1.0F);
    return std::sqrt(area / (kReferenceSize.x * kReferenceSize.y));
}

float VirtualScreenMetrics::HeightLayoutUnits(float percent, const VirtualScreenRect& virtualScreen) {
    const float scale = ComputeCanvasScaleFactor(virtualScreen.PhysicalWidth, virtualScreen.PhysicalHeight);
    return virtualScreen.Height() * percent / 100 / scale;
}

float VirtualScreenMetrics::WidthCanvasUnits(float percent, const VirtualScreenRect& virtualScreen) {
    return virtualScreen.Width() / virtualScreen.PhysicalWidth * kReferenceSize.x * percent / 100;
}

}  // namespace vintaro
