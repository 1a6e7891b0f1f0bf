// One field of cells: the play field or the key pad. It owns the grid, the cells and the numbers they are read in, and
// needs no window: the play screen draws it, the generator and the server use one of their own.
#pragma once

#include <bitset>
#include <span>
#include <vector>

#include "board/cell/hexa_script.h"
#include "board/cell/play_field_presentation.h"
#include "board/grid/cell_grid.h"
#include "board/numbers/number_system.h"
#include "board/rules/board_settings.h"

namespace vintaro {

struct Puzzle;

inline constexpr int kMaxFieldCells = 128;

/// Cells of one field, by `HexaScript::Ordinal`.
using CellSet = std::bitset<kMaxFieldCells>;

class FieldScript {
public:
    /// Has no cells before `Init`. The settings are read live and must outlive the field.
    FieldScript(FieldType type, const BoardSettings& settings) : type_(type), settings_(settings) {}
    FieldScript(const FieldScript&) = delete;
    FieldScript& operator=(const FieldScript&) = delete;

    /// Makes new, empty cells. Throws `std::invalid_argument` for more than `kMaxFieldCells`.
    void Init(GameLogicKind kind, int columnCount, int halfRowCount);
    /// The same, at the size of the kind's play field.
    void Init(GameLogicKind kind);
    /// Fits the grid into `area`, now and after later calls of `Init`. The cells stay as they are.
    void FitInto(const Rectangle& area);
    /// Every cell as `Init` made it.
    void ResetHexas();

    FieldType MyFieldType() const { return type_; }
    bool IsPlayField() const { return type_ == FieldType::PlayField; }
    GameLogicKind Kind() const { return kind_; }
    const CellGrid& Grid() const { return grid_; }
    const BoardSettings& Settings() const { return settings_; }

    const NumberSystem& Numbers() const { return numbers_; }
    /// The texts of the cells stay and are read anew. While a game is on the field, `GameLogic` does this.
    void SetNumbers(NumberSystem numbers);

    /// By column, and within a column by row.
    std::span<HexaScript> Cells() { return cells_; }
    std::span<const HexaScript> Cells() const { return cells_; }
    /// Null outside the grid.
    HexaScript* GetObj(CellIndex index);
    const HexaScript* GetObj(CellIndex index) const;
    /// The cell nearest to a point in the field's coordinates; null only before `Init`.
    HexaScript* GetObjByClick(double x, double y) { return GetObj(grid_.GetIdxByClick(x, y)); }

    /// The game being played, from which the cells learn their targets; null without a rules engine.
    const Puzzle* CurrentPuzzle() const { return puzzle_; }
    void SetCurrentPuzzle(const Puzzle* puzzle) { puzzle_ = puzzle; }

private:
    FieldType type_;
    const BoardSettings& settings_;
    GameLogicKind kind_ = GameLogicKind::Hex;
    Rectangle area_;
    CellGrid grid_{GridShape::Hexagonal, 1, 1};
    NumberSystem numbers_;
    std::vector<HexaScript> cells_;
    /// Per column, the ordinal of its lowest cell.
    std::vector<int> columnStarts_;
    const Puzzle* puzzle_ = nullptr;
};

}  // namespace vintaro
