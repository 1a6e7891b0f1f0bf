// Moves, rotates and mirrors cell positions so that a set of cells keeps its shape.
#pragma once

#include <vector>

#include "board/grid/cell_index.h"

namespace vintaro {

enum class GridTransformType {
    /// Counter-clockwise by 60 degrees on the hexagonal grid and by 90 on the square one.
    RotateAroundPoint,
    MoveByVector,
    FlipAroundHorizontalAxis,
    FlipAroundVerticalAxis,
};

/// A cascade of steps, applied in the order in which they were added.
class GridTransformer {
public:
    explicit GridTransformer(GridShape shape) : shape_(shape) {}

    /// `argument` is the centre, a cell on the mirror axis, or the vector.
    void AddTransformElement(GridTransformType type, CellIndex argument);
    CellIndex DoTransform(CellIndex cell) const;

private:
    struct TransformElement {
        GridTransformType type;
        CellIndex argument;
    };

    GridShape shape_;
    std::vector<TransformElement> cascade_;
};

}  // namespace vintaro
