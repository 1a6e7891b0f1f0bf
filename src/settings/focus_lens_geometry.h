// The sizes of the two rings laid over cells: the lens on the focused cell and the bullseye of a target.
#pragma once

#include "base/color.h"
#include "base/geometry.h"

namespace vintaro::FocusLensGeometry {

/// Of the cell picture at scale 1.
inline constexpr float HexSpriteCircumradius = 0.5F;
/// Stands in for the stroke radius of a ring picture without a size.
inline constexpr float RingSpriteCircumradius = 0.35F;
// Where the stroke lies, as a share of the picture's half size.
inline constexpr float RingStrokeExtentFactor = 0.7F;
inline constexpr float TargetRingStrokeExtentFactor = 0.9F;
inline constexpr float RingOpacity = 0.5F;
/// The draw order of the lens, above all cells.
inline constexpr int SortingOrder = 1000;

/// The distance of the farthest corner of a flat-top hexagon, scaled and enlarged.
float ComputeHexVertexRadiusWorld(float focusScaleFactor, Vec2 cellScale);
/// The scale at which a ring's stroke passes through that corner.
float ComputeFocusLensScale(float focusScaleFactor, Vec2 cellScale, float ringStrokeRadius);

float ResolveRingStrokeRadius(Vec2 ringHalfSize, float extentFactor = RingStrokeExtentFactor);
float ResolveTargetRingStrokeRadius(Vec2 ringHalfSize);

constexpr Color WithRingOpacity(Color color) {
    return color.WithAlpha(RingOpacity);
}

}  // namespace vintaro::FocusLensGeometry
