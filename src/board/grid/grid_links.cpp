/*
 * Derives links by stepping and comparing, with no distance formula: the table of axes lists the
 * directions, and one routine hides how hexagonal columns are offset. Two-step links are reduced
 * to their one-step direction, applied twice and scaled back. Everything works on bare indices, so
 * the bounds of a grid are left to the caller.
 */
#include "board/grid/grid_links.h"

#include <algorithm>

namespace vintaro::GridLinks {
namespace {

using enum LinkValueType;

constexpr std::array kAxes{
    GridAxis{Up, Down},
    GridAxis{UpRight, DownLeft},
    GridAxis{UpLeft, DownRight},
    GridAxis{Right, Left},
};
// Works only while the horizontal axis stays last in the table, because the hexagonal grid takes
// the first three entries.
constexpr std::size_t kHexagonalAxisCount = 3;

CellIndex SquareOffset(LinkValueType direction) {
    switch (direction) {
        case Up:
            return {0, 1};
        case UpLeft:
            return {-1, 1};
        case DownLeft:
            return {-1, -1};
        case Down:
            return {0, -1};
        case DownRight:
            return {1, -1};
        case UpRight:
            return {1, 1};
        case Left:
            return {-1, 0};
        case Right:
            return {1, 0};
        // Two-step codes end up here as well and would not move at all, so callers apply OneStep
        // first.
        default:
            return {0, 0};
    }
}

// On the hexagonal grid, up-right from {2, 3} leads to {3, 3}, but from there to {4, 4}.
CellIndex StepOnce(GridShape shape, CellIndex from, LinkValueType direction) {
    CellIndex offset = SquareOffset(direction);
    if (shape == GridShape::Hexagonal && offset.x != 0) {
        // A slanted step moves by half a cell, so the row changes only from every other column.
        offset.y = (from.x & 1) - (offset.y < 0 ? 1 : 0);
    }
    return {from.x + offset.x, from.y + offset.y};
}

bool LiesOn(const GridAxis& axis, LinkValueType link) {
    return OneStep(link) == axis.positive || OneStep(link) == axis.negative;
}

}  // namespace

std::span<const GridAxis> Axes(GridShape shape) {
    return std::span(kAxes).first(shape == GridShape::Hexagonal ? kHexagonalAxisCount : kAxes.size());
}

LinkValueType Opposite(LinkValueType link) {
    // UpRight2 is found on the second axis, is positive, and so becomes DownLeft2.
    for (const GridAxis& axis : kAxes) {
        if (!LiesOn(axis, link)) continue;
        const LinkValueType direction = IsPositive(link) ? axis.negative : axis.positive;
        return IsSkip2Link(link) ? TwoSteps(direction) : direction;
    }
    return None;
}

bool HasDirection(GridShape shape, LinkValueType link) {
    return std::ranges::any_of(Axes(shape), [link](const GridAxis& axis) { return LiesOn(axis, link); });
}

CellIndex Step(GridShape shape, CellIndex from, LinkValueType link) {
    const CellIndex next = StepOnce(shape, from, OneStep(link));
    // The second step starts in a column of the other parity, so doubling the first offset would
    // be wrong on the hexagonal grid.
    return IsSkip2Link(link) ? StepOnce(shape, next, OneStep(link)) : next;
}

LinkValueType GetLinkValueType(GridShape shape, CellIndex from, CellIndex to) {
    for (const GridAxis& axis : Axes(shape)) {
        for (const LinkValueType direction : {axis.positive, axis.negative}) {
            const CellIndex next = StepOnce(shape, from, direction);
            if (next == to) return direction;
            if (StepOnce(shape, next, direction) == to) return TwoSteps(direction);
        }
    }
    // Also the result when both cells are the same.
    return None;
}

bool LinkValuesAreParallel(GridShape shape, LinkValueType first, LinkValueType second) {
    if (first == None || second == None) return true;
    return std::ranges::any_of(Axes(shape),
                               [&](const GridAxis& axis) { return LiesOn(axis, first) && LiesOn(axis, second); });
}

}  // namespace vintaro::GridLinks
