/*
 * Replays the recorded steps on one cell at a time, each step taking the result of the one before.
 * On the hexagonal grid most of the arithmetic serves to compensate for the raised odd columns.
 */
#include "board/grid/grid_transformer.h"

namespace vintaro {
namespace {

// Rounds down for negative columns too: -3 gives -2, where division would give -1 and shift the
// axial row.
int FloorDiv2(int value) {
    return value >> 1;
}

/// In axial coordinates each of the six directions is a fixed offset, whatever the column.
CellIndex ToAxial(CellIndex cell) {
    return {cell.x, cell.y - FloorDiv2(cell.x)};
}
CellIndex FromAxial(CellIndex cell) {
    return {cell.x, cell.y + FloorDiv2(cell.x)};
}

// Around {0, 0}, the cell above, {0, 1}, has du = 0 and dv = 1 and lands on {-1, 0}, its upper
// left neighbour.
CellIndex Rotate60(CellIndex cell, CellIndex centre) {
    const CellIndex point = ToAxial(cell);
    const CellIndex pivot = ToAxial(centre);
    const int du = point.x - pivot.x;
    const int dv = point.y - pivot.y;
    return FromAxial({pivot.x - dv, pivot.y + du + dv});
}

CellIndex Rotate90(CellIndex cell, CellIndex centre) {
    return {centre.x - (cell.y - centre.y), centre.y + (cell.x - centre.x)};
}

CellIndex Apply(GridShape shape, GridTransformType type, CellIndex argument, CellIndex cell) {
    const bool hexagonal = shape == GridShape::Hexagonal;
    const int cellLift = hexagonal ? cell.x & 1 : 0;
    const int argumentLift = hexagonal ? argument.x & 1 : 0;
    switch (type) {
        case GridTransformType::RotateAroundPoint:
            return hexagonal ? Rotate60(cell, argument) : Rotate90(cell, argument);
        case GridTransformType::MoveByVector:
            // Two half-cell lifts add up to a whole row: {1, 0} moved by {1, 0} is {2, 1}.
            return {cell.x + argument.x, cell.y + argument.y + (cellLift & argumentLift)};
        case GridTransformType::FlipAroundHorizontalAxis:
            return {cell.x, 2 * argument.y + argumentLift - cellLift - cell.y};
        case GridTransformType::FlipAroundVerticalAxis:
            // The column keeps its parity, so the row needs no correction.
            return {2 * argument.x - cell.x, cell.y};
    }
    return cell;
}

}  // namespace

void GridTransformer::AddTransformElement(GridTransformType type, CellIndex argument) {
    cascade_.push_back({type, argument});
}

CellIndex GridTransformer::DoTransform(CellIndex cell) const {
    for (const TransformElement& element : cascade_) cell = Apply(shape_, element.type, element.argument, cell);
    return cell;
}

}  // namespace vintaro
