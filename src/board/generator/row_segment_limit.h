// Keeps generated paths from running straight on: no line may hold more than three moves in an unbroken row. A move
// that was placed between its two neighbours breaks a row just as a gap does.
#pragma once

#include <vector>

#include "board/grid/cell_grid.h"
#include "board/grid/grid_links.h"

namespace vintaro {

struct GeneratedMove {
    CellIndex cell;
    /// Placed through a two-step link, between the two cells that imply it.
    bool isMiddle = false;
};

class RowSegmentLimit {
public:
    static constexpr int MaxMovesPerRowSegment = 3;

    explicit RowSegmentLimit(const CellGrid& grid);

    /// Whether the moves added so far and this one keep the limit.
    bool CandidateAllowed(const GeneratedMove& move) const;
    void Add(const GeneratedMove& move);

private:
    size_t SlotOf(CellIndex cell) const;
    int RowLengthBeyond(CellIndex cell, LinkValueType direction) const;

    CellGrid grid_;
    std::vector<bool> countsInRow_;
};

}  // namespace vintaro
