// Fits scene objects to the column of the virtual screen.
#pragma once

#include "ui/metrics/virtual_screen.h"

namespace vintaro {

class SceneObject;

namespace VirtualScreenUiLayout {

/// Spans the column between two fractions of the height. The object's parent must cover the screen.
void ApplyHorizontalBounds(SceneObject& object, float anchorMinY, float anchorMaxY,
                           float minimalYXRatioPercent = VirtualScreen::MinimalYXRatioPercent());

}  // namespace VirtualScreenUiLayout

namespace VirtualScreenWorldLayout {

/// Moves and scales a world sprite of one unit so that it covers the column.
void FitSpriteToVirtualScreen(SceneObject& target,
                              float minimalYXRatioPercent = VirtualScreen::MinimalYXRatioPercent());

}  // namespace VirtualScreenWorldLayout

}  // namespace vintaro
