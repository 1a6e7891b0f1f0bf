// The address of a cell on a field.
#pragma once

#include <compare>

namespace vintaro {

/// Column from the left and row from the bottom. Ordered by column, then row: the order of every walk over a field.
struct CellIndex {
    int x = 0;
    int y = 0;

    friend constexpr auto operator<=>(const CellIndex&, const CellIndex&) = default;
};

/// On the hexagonal grid, odd columns stand half a cell higher than even ones.
enum class GridShape { Hexagonal, Square };

}  // namespace vintaro
