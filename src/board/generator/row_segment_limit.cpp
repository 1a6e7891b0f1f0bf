/*
 * Flags, one slot per grid position, record which moves count towards a row; a candidate is
 * checked by walking from its cell both ways along each axis until a flag is missing.
 */
#include "board/generator/row_segment_limit.h"

#include <algorithm>

namespace vintaro {

RowSegmentLimit::RowSegmentLimit(const CellGrid& grid)
    : grid_(grid), countsInRow_(SlotOf({grid.GetColumnCount(), 0})) {}

// Two counted neighbours on an axis plus the candidate make three, which still passes; a third
// neighbour rejects it.
bool RowSegmentLimit::CandidateAllowed(const GeneratedMove& move) const {
    return move.isMiddle || std::ranges::all_of(GridLinks::Axes(grid_.Shape()), [&](const GridAxis& axis) {
               const int others = RowLengthBeyond(move.cell, axis.positive) + RowLengthBeyond(move.cell, axis.negative);
               return others < MaxMovesPerRowSegment;
           });
}

void RowSegmentLimit::Add(const GeneratedMove& move) {
    countsInRow_[SlotOf(move.cell)] = !move.isMiddle;
}

size_t RowSegmentLimit::SlotOf(CellIndex cell) const {
    return static_cast<size_t>(cell.x) * grid_.HalfRowCount() + cell.y;
}

int RowSegmentLimit::RowLengthBeyond(CellIndex cell, LinkValueType direction) const {
    for (int length = 0;; ++length) {
        cell = GridLinks::Step(grid_.Shape(), cell, direction);
        if (!grid_.IndexExists(cell) || !countsInRow_[SlotOf(cell)]) return length;
    }
}

}  // namespace vintaro
