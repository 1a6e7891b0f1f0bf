// Maps areas of the virtual screen, as the settings give them, into the world that the fields are drawn in.
#pragma once

#include "base/geometry.h"
#include "board/grid/rectangle.h"

namespace vintaro {

class SceneObject;

/// Percentages count from the left and the bottom edge.
Rect ConvertAreaPercentageInRectangle(float xFromPercent, float xToPercent, float yFromPercent, float yToPercent);

Rect ToRect(const Rectangle& area);
Rectangle ToRectangle(const Rect& area);

/// Stretches an object's flat sprite over an area.
void CoverArea(SceneObject& object, const Rect& area);

}  // namespace vintaro
