// The layers of the play screen, from back to front. A zoomed board slides under the key pad and the surround.
#pragma once

#include "settings/focus_lens_geometry.h"

namespace vintaro::DrawOrder {

inline constexpr int kPlayFieldBackground = -10;
inline constexpr int kPlayFieldCells = 0;
inline constexpr int kFocusLens = FocusLensGeometry::SortingOrder;
inline constexpr int kFirework = 2000;
inline constexpr int kSurround = 2900;
inline constexpr int kChoiceFieldBackground = 3000;
inline constexpr int kChoiceFieldCells = 3000;

// The parts of a cell, added to the order of its field's cells.
inline constexpr int kRim = 10;
inline constexpr int kFace = 20;
inline constexpr int kText = 30;
inline constexpr int kIcon = 40;
inline constexpr int kBullseye = 250;
/// Added to all parts of the focused cell.
inline constexpr int kFocusLift = 100;

}  // namespace vintaro::DrawOrder
