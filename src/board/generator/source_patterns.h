// The given cells that a generated puzzle starts from.
#pragma once

#include "board/generator/game_source.h"
#include "board/grid/cell_grid.h"

namespace vintaro {

/// One of the kind's patterns, mirrored and turned at random near the middle of the grid, with random values. At most
/// one of them is the neutral element, and integers have no common factor.
CellList GenerateRandomSourceInCenter(const GameRequest& request, const CellGrid& grid, Random& random);

}  // namespace vintaro
