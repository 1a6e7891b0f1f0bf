// Line directions of both grid shapes: neighbours one and two steps away, and the link between two cells.
#pragma once

#include <array>
#include <span>

#include "board/grid/cell_index.h"

namespace vintaro {

/// The direction from the first cell of a pair to the second. A two-step code is the one-step code times 100.
enum class LinkValueType {
    None = 0,
    Up = 1,
    UpLeft = 3,
    DownLeft = 5,
    Down = 7,
    DownRight = 9,
    UpRight = 11,
    Left = 13,
    Right = 15,
    Up2 = 100,
    UpLeft2 = 300,
    DownLeft2 = 500,
    Down2 = 700,
    DownRight2 = 900,
    UpRight2 = 1100,
    Left2 = 1300,
    Right2 = 1500,
};

/// One family of parallel lines. The line rule reads three cells in the positive direction.
struct GridAxis {
    LinkValueType positive;
    LinkValueType negative;
};

namespace GridLinks {

inline constexpr int kTwoStepFactor = 100;

/// The one-step directions, in the order in which the surroundings of a changed cell are examined.
inline constexpr std::array kDirections{
    LinkValueType::Up,        LinkValueType::UpLeft,  LinkValueType::DownLeft, LinkValueType::Down,
    LinkValueType::DownRight, LinkValueType::UpRight, LinkValueType::Left,     LinkValueType::Right,
};

constexpr bool IsSkip2Link(LinkValueType link) {
    return static_cast<int>(link) >= kTwoStepFactor;
}

constexpr LinkValueType OneStep(LinkValueType link) {
    return IsSkip2Link(link) ? static_cast<LinkValueType>(static_cast<int>(link) / kTwoStepFactor) : link;
}

constexpr LinkValueType TwoSteps(LinkValueType link) {
    return static_cast<LinkValueType>(static_cast<int>(OneStep(link)) * kTwoStepFactor);
}

/// Whether the link points the way the line rule reads.
constexpr bool IsPositive(LinkValueType link) {
    const LinkValueType direction = OneStep(link);
    return direction == LinkValueType::Up || direction == LinkValueType::UpLeft ||
           direction == LinkValueType::UpRight || direction == LinkValueType::Right;
}

constexpr bool IsDiagonal(LinkValueType link) {
    const LinkValueType direction = OneStep(link);
    return direction == LinkValueType::UpLeft || direction == LinkValueType::DownLeft ||
           direction == LinkValueType::DownRight || direction == LinkValueType::UpRight;
}

/// Vertical, up-right, up-left and, on the square grid, horizontal.
std::span<const GridAxis> Axes(GridShape shape);

/// The same number of steps the other way.
LinkValueType Opposite(LinkValueType link);

/// The hexagonal grid has no left and right.
bool HasDirection(GridShape shape, LinkValueType link);

/// The index that `link` leads to; it may lie outside the grid. The shape must have that direction.
CellIndex Step(GridShape shape, CellIndex from, LinkValueType link);

/// `None` unless the cells are one or two steps apart on a line.
LinkValueType GetLinkValueType(GridShape shape, CellIndex from, CellIndex to);

/// True when both lie on the same axis, or either is `None`.
bool LinkValuesAreParallel(GridShape shape, LinkValueType first, LinkValueType second);

}  // namespace GridLinks
}  // namespace vintaro
