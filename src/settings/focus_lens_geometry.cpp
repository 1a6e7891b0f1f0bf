/*
 * Divides the reach of the enlarged cell by the radius of the ring's stroke, which gives the scale
 * for the ring picture.
 */
#include "settings/focus_lens_geometry.h"

#include <algorithm>
#include <numbers>

namespace vintaro::FocusLensGeometry {

float ComputeHexVertexRadiusWorld(float focusScaleFactor, Vec2 cellScale) {
    // The other four corners are mirror images of these two.
    constexpr Vec2 kCornerAt0Degrees{1, 0};
    constexpr Vec2 kCornerAt60Degrees{0.5F, std::numbers::sqrt3_v<float> / 2};
    const Vec2 radii = cellScale * focusScaleFactor * HexSpriteCircumradius;
    return std::max((radii * kCornerAt0Degrees).Length(), (radii * kCornerAt60Degrees).Length());
}

float ComputeFocusLensScale(float focusScaleFactor, Vec2 cellScale, float ringStrokeRadius) {
    const float radius = ringStrokeRadius > 0 ? ringStrokeRadius : RingSpriteCircumradius;
    return ComputeHexVertexRadiusWorld(focusScaleFactor, cellScale) / radius;
}

// The longer half side counts, and a result of 0 or less is replaced, as it would later be a
// divisor.
float ResolveRingStrokeRadius(Vec2 ringHalfSize, float extentFactor) {
    const float radius = std::max(ringHalfSize.x, ringHalfSize.y) * extentFactor;
    return radius > 0 ? radius : RingSpriteCircumradius;
}

float ResolveTargetRingStrokeRadius(Vec2 ringHalfSize) {
    return ResolveRingStrokeRadius(ringHalfSize, TargetRingStrokeExtentFactor);
}

}  // namespace vintaro::FocusLensGeometry
