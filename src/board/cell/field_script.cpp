/*
 * Builds a field's cells and keeps them in one vector, column after column, with a table of column
 * starts that turns a grid index into a place in it. The cells hold pointers to one another, so
 * the vector is replaced only as a whole.
 */
#include "board/cell/field_script.h"

#include <stdexcept>
#include <utility>

namespace vintaro {

void FieldScript::Init(GameLogicKind kind, int columnCount, int halfRowCount) {
    const CellGrid grid(GameLogicKindInfo::ShapeOf(kind), columnCount, halfRowCount, area_);
    std::vector<HexaScript> cells;
    std::vector<int> columnStarts;
    for (int x = 0; x < columnCount; ++x) {
        columnStarts.push_back(static_cast<int>(cells.size()));
        for (int y = 0; y < grid.GetRowCount(x); ++y) cells.emplace_back(*this, CellIndex{x, y}, columnStarts[x] + y);
    }
    // Checked before any member changes, so a refused size leaves the old grid and cells in place.
    if (cells.size() > kMaxFieldCells) throw std::invalid_argument("The field has too many cells");

    kind_ = kind;
    grid_ = grid;
    cells_ = std::move(cells);
    columnStarts_ = std::move(columnStarts);
    // Linking comes last because a cell finds its neighbours through GetObj, which reads grid_,
    // cells_ and columnStarts_.
    for (HexaScript& cell : cells_) cell.LinkToNeighbours();
}

void FieldScript::Init(GameLogicKind kind) {
    Init(kind, GameLogicKindInfo::ColumnCount, GameLogicKindInfo::HalfRowCount(kind));
}

void FieldScript::FitInto(const Rectangle& area) {
    area_ = area;
    grid_ = CellGrid(grid_.Shape(), grid_.GetColumnCount(), grid_.HalfRowCount(), area);
}

void FieldScript::ResetHexas() {
    for (HexaScript& cell : cells_) cell.Reset();
}

void FieldScript::SetNumbers(NumberSystem numbers) {
    numbers_ = std::move(numbers);
    for (HexaScript& cell : cells_) cell.SetText(cell.Text());
}

HexaScript* FieldScript::GetObj(CellIndex index) {
    return const_cast<HexaScript*>(std::as_const(*this).GetObj(index));
}

const HexaScript* FieldScript::GetObj(CellIndex index) const {
    // With three cells in column 0, index {1, 2} lands at 3 + 2 = 5.
    return !cells_.empty() && grid_.IndexExists(index) ? &cells_[columnStarts_[index.x] + index.y] : nullptr;
}

}  // namespace vintaro
