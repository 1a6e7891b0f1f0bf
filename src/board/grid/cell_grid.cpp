/*
 * Fits the grid into an area once, in the constructor, and derives all later positions from the
 * stored first centre and the two step widths. The tighter of width and height decides the cell
 * size, and the slack is split evenly on both sides. Hit testing inverts the same formulas, so a
 * change to the centres must keep both directions in agreement.
 */
#include "board/grid/cell_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vintaro {
namespace {

constexpr double kApothemPerRadius = std::numbers::sqrt3 / 2;
constexpr double kColumnStepPerRadius = 1.5;

Rectangle CentredIn(const Rectangle& area, double width, double height) {
    return {area.MiddleX() - width / 2, area.MiddleY() - height / 2, area.MiddleX() + width / 2,
            area.MiddleY() + height / 2};
}

/// The nearest of 0 ... count - 1; halves go to the even neighbour.
int NearestIndex(double quotient, int count) {
    // Written as a negation so that NaN, as from 0 / 0 in an area without extent, also gives 0
    // instead of reaching the integer cast. Too large a quotient is clamped before the cast: 7.8
    // with a count of 5 gives 4.
    if (!(quotient > 0)) return 0;
    return static_cast<int>(std::nearbyint(std::min(quotient, count - 1.0)));
}

}  // namespace

CellGrid::CellGrid(GridShape shape, int columnCount, int halfRowCount, const Rectangle& area)
    : shape_(shape), columnCount_(columnCount), halfRowCount_(halfRowCount) {
    // Must precede the fitting, since FitSquares divides by both counts.
    if (columnCount < 1 || halfRowCount < 1) throw std::invalid_argument("colCount and rowCount must be >= 1");
    if (shape == GridShape::Hexagonal) {
        FitHexagons(area);
    } else {
        FitSquares(area);
    }
}

void CellGrid::FitHexagons(const Rectangle& area) {
    // The columns span 1.5 radii for each step plus one radius at either end, (3n + 1) / 2 radii
    // in total. Four columns in a width of 13 give a radius of 2.
    const double radiusByWidth = 2 * area.Width() / (3 * columnCount_ + 1);
    // Rows of adjacent columns interlock at a distance of one apothem, so the full height is one
    // apothem more than the number of half rows.
    const double apothem = std::min(radiusByWidth * kApothemPerRadius, area.Height() / (halfRowCount_ + 1));
    const double radius = apothem / kApothemPerRadius;

    stepWidth_ = kColumnStepPerRadius * radius;
    stepHeight_ = 2 * apothem;
    borders_ = CentredIn(area, stepWidth_ * (columnCount_ - 1) + 2 * radius, apothem * (halfRowCount_ + 1));
    firstCentreX_ = borders_.LeftBottomX + radius;
    firstCentreY_ = borders_.LeftBottomY + apothem;
    commonMult_ = static_cast<float>(apothem + radius);
}

void CellGrid::FitSquares(const Rectangle& area) {
    const double side = std::min(area.Width() / columnCount_, area.Height() / halfRowCount_);

    stepWidth_ = side;
    stepHeight_ = side;
    borders_ = CentredIn(area, side * columnCount_, side * halfRowCount_);
    firstCentreX_ = borders_.LeftBottomX + side / 2;
    firstCentreY_ = borders_.LeftBottomY + side / 2;
    commonMult_ = static_cast<float>(side);
}

int CellGrid::GetRowCount(int column) const {
    if (shape_ == GridShape::Square) return halfRowCount_;
    // Five half rows give three cells in even columns and two in odd ones, which sit in the gaps
    // between them.
    return (halfRowCount_ + 1 - (column & 1)) / 2;
}

bool CellGrid::IndexExists(CellIndex index) const {
    return index.x >= 0 && index.y >= 0 && index.x < columnCount_ && index.y < GetRowCount(index.x);
}

CellIndex CellGrid::GetTruncatedCenterIdx() const {
    const int column = (columnCount_ - 1) / 2;
    return {column, (GetRowCount(column) - 1) / 2};
}

double CellGrid::CentreX(int column) const {
    return firstCentreX_ + stepWidth_ * column;
}

double CellGrid::CentreY(CellIndex index) const {
    // Odd hexagonal columns are raised by half a step, which is one apothem.
    const bool lifted = shape_ == GridShape::Hexagonal && (index.x & 1) != 0;
    return firstCentreY_ + stepHeight_ * (index.y + (lifted ? 0.5 : 0.0));
}

HexaPoint CellGrid::GetPoint(CellIndex index) const {
    return {static_cast<float>(CentreX(index.x)), static_cast<float>(CentreY(index)), index.x, index.y};
}

CellIndex CellGrid::GetIdxByClick(double x, double y) const {
    const auto nearestIn = [&](int column) {
        // Measured from the column's own lowest centre, so the lift of odd columns is already
        // taken out.
        return CellIndex{column, NearestIndex((y - CentreY({column, 0})) / stepHeight_, GetRowCount(column))};
    };
    const auto distanceTo = [&](CellIndex index) { return std::hypot(x - CentreX(index.x), y - CentreY(index)); };

    // The pointed sides of hexagons reach into the adjacent columns, so those compete with the column under the click.
    const int column = NearestIndex((x - firstCentreX_) / stepWidth_, columnCount_);
    CellIndex hit = nearestIn(column);
    if (shape_ == GridShape::Square) return hit;
    for (const int adjacent : {column - 1, column + 1}) {
        // Skips columns beyond the edge and, in a grid of a single half row, the odd columns,
        // which have no cells.
        if (!IndexExists({adjacent, 0})) continue;
        const CellIndex rival = nearestIn(adjacent);
        // On a tie the column under the click keeps the hit.
        if (distanceTo(rival) < distanceTo(hit)) hit = rival;
    }
    return hit;
}

}  // namespace vintaro
