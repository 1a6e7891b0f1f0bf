// The column of the screen that everything is laid out in: the whole of an upright screen, the middle of a wide one.
#pragma once

#include "base/geometry.h"

namespace vintaro {

/// In screen pixels from the bottom left.
struct VirtualScreenRect {
    float Left = 0;
    float Bottom = 0;
    float Right = 1;
    float Top = 1;
    float PhysicalWidth = 1;
    float PhysicalHeight = 1;

    float Width() const { return Right - Left; }
    float Height() const { return Top - Bottom; }
    bool UsesSideMargins() const { return Width() < PhysicalWidth - 0.5F; }
    float NormalizedLeft() const { return Left / PhysicalWidth; }
    float NormalizedRight() const { return Right / PhysicalWidth; }
    /// Turns a fraction of the column's width into a fraction of the screen's.
    float NormalizedX(float fractionWithinVirtual) const {
        return NormalizedLeft() + (NormalizedRight() - NormalizedLeft()) * fractionWithinVirtual;
    }
};

namespace VirtualScreen {

/// The least height of the column in percent of its width: 100 (a square) until the settings hand in theirs.
/// Every function of the toolkit that takes a ratio defaults to it.
float MinimalYXRatioPercent();
void SetMinimalYXRatioPercent(float percent);

VirtualScreenRect Compute(float physicalWidth, float physicalHeight, float minimalYXRatioPercent);
VirtualScreenRect ComputeCurrent(float minimalYXRatioPercent = MinimalYXRatioPercent());

}  // namespace VirtualScreen

namespace VirtualScreenMetrics {

/// The layout that every canvas is scaled from.
inline constexpr Vec2 kReferenceSize{1080, 1920};

/// Screen pixels per canvas unit; never 0.
float ComputeCanvasScaleFactor(float physicalWidth, float physicalHeight);
/// A share of the column's height, in canvas units.
float HeightLayoutUnits(float percent, const VirtualScreenRect& virtualScreen);
/// A share of the column's width, counting the whole screen as the reference width.
float WidthCanvasUnits(float percent, const VirtualScreenRect& virtualScreen);

}  // namespace VirtualScreenMetrics

}  // namespace vintaro
