// How a cell was built from the given cells, and how complex that is. Scores and the generator's levels rest on it.
#pragma once

#include <span>
#include <vector>

#include "board/grid/cell_index.h"

namespace vintaro {

class FieldScript;
class HexaScript;

struct SolutionPath {
    CellIndex target;
    /// The target and the cells it is derived from, without the sources: by level, then by position, with cells in a
    /// target state last. Empty when the target does not follow from the sources.
    std::vector<CellIndex> cells;
    /// The sum of k(k+1)/2 over the levels, k being the number of path cells on a level.
    int complexity = 0;
};

/// Searches level by level from the sources; every cell takes the derivation with the fewest cells. The path leads
/// through no `avoided` cell.
SolutionPath CalculatePathOfTargetCell(const FieldScript& field, const HexaScript& target,
                                       std::span<const CellIndex> avoided = {});

}  // namespace vintaro
