// The geometry of a field: which positions exist, where their centres lie, and which one a click hits.
#pragma once

#include "board/grid/cell_index.h"
#include "board/grid/rectangle.h"

namespace vintaro {

/// A grid position and its centre in the coordinates of the field.
struct HexaPoint {
    float WorldX = 0;
    float WorldY = 0;
    int IdxX = 0;
    int IdxY = 0;
};

/// A hexagonal or square grid, fitted into a rectangle and centred there.
class CellGrid {
public:
    /// `halfRowCount` is the number of rows on the square grid. Throws `std::invalid_argument` for an empty grid.
    CellGrid(GridShape shape, int columnCount, int halfRowCount, const Rectangle& area = {});

    GridShape Shape() const { return shape_; }
    int GetColumnCount() const { return columnCount_; }
    int HalfRowCount() const { return halfRowCount_; }
    int GetRowCount(int column) const;
    bool IndexExists(CellIndex index) const;
    CellIndex GetTruncatedCenterIdx() const;

    HexaPoint GetPoint(CellIndex index) const;
    /// The scale of a cell template: apothem plus circumradius of a hexagon, or the side of a square.
    float CommonMult() const { return commonMult_; }
    /// The outer bounds of the cells.
    const Rectangle& Borders() const { return borders_; }

    /// Never misses: a click outside the grid gives the nearest cell.
    CellIndex GetIdxByClick(double x, double y) const;

private:
    void FitHexagons(const Rectangle& area);
    void FitSquares(const Rectangle& area);
    double CentreX(int column) const;
    double CentreY(CellIndex index) const;

    GridShape shape_;
    int columnCount_;
    int halfRowCount_;
    double firstCentreX_ = 0;
    double firstCentreY_ = 0;
    double stepWidth_ = 0;
    double stepHeight_ = 0;
    float commonMult_ = 0;
    Rectangle borders_;
};

}  // namespace vintaro
