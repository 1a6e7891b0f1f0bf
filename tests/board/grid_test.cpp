/*
 * Checks the geometry under the board on hexagonal and square grids: which cells are linked, how
 * cells move under rotation, shift and reflection, how a grid is scaled into a rectangle, and
 * which cell a click hits. The links come first because the transformation test uses them to judge
 * its results.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/random.h"
#include "board/cell/field_script.h"
#include "board/grid/grid_transformer.h"

namespace vintaro {
namespace {

using enum LinkValueType;
using enum GridTransformType;
constexpr GridShape kHex = GridShape::Hexagonal;
constexpr GridShape kSquare = GridShape::Square;

TEST(GridLinks, LinksFollowTheStaggeredColumns) {
    // An odd column stands half a row higher than an even one, so (3, 5) is up right of (2, 5) and
    // (3, 4) is down right. Cells (2, 5) and (4, 5) are level, but no hexagonal axis runs
    // sideways. The loop below also swaps the cells, so the opposite of None has to be None.
    const struct {
        GridShape shape;
        CellIndex from, to;
        LinkValueType link;
    } cases[]{
        {kHex, {2, 5}, {3, 5}, UpRight},    {kHex, {2, 5}, {3, 4}, DownRight}, {kHex, {3, 5}, {4, 6}, UpRight},
        {kHex, {3, 5}, {2, 5}, DownLeft},   {kHex, {2, 5}, {4, 6}, UpRight2},  {kHex, {-1, 0}, {-2, 1}, UpLeft},
        {kHex, {2, 5}, {3, 6}, None},       {kHex, {2, 5}, {2, 8}, None},      {kHex, {2, 5}, {4, 5}, None},
        {kSquare, {4, 4}, {2, 6}, UpLeft2}, {kSquare, {4, 4}, {3, 4}, Left},   {kSquare, {4, 4}, {2, 5}, None},
        {kSquare, {4, 4}, {4, 4}, None},
    };
    for (const auto& [shape, from, to, link] : cases) {
        SCOPED_TRACE(testing::Message() << from.x << "," << from.y << " to " << to.x << "," << to.y);
        EXPECT_EQ(GridLinks::GetLinkValueType(shape, from, to), link);
        EXPECT_EQ(GridLinks::GetLinkValueType(shape, to, from), GridLinks::Opposite(link));
    }
    EXPECT_TRUE(GridLinks::LinkValuesAreParallel(kSquare, Left, Right2));
    EXPECT_FALSE(GridLinks::LinkValuesAreParallel(kHex, Left, Right2));
    EXPECT_FALSE(GridLinks::LinkValuesAreParallel(kHex, UpLeft, UpRight));
}

TEST(GridTransformer, EveryStepKeepsNeighboursTogether) {
    for (const GridShape shape : {kHex, kSquare}) {
        for (const auto type : {RotateAroundPoint, MoveByVector, FlipAroundHorizontalAxis, FlipAroundVerticalAxis}) {
            GridTransformer transformer(shape);
            // The odd column in the vector is deliberate work for the hexagonal grid, where such a
            // shift also changes the half row. The start cells below cover an odd and an even
            // column.
            transformer.AddTransformElement(type, {-3, 2});
            for (const CellIndex cell : {CellIndex{-1, 4}, CellIndex{2, -3}}) {
                for (const GridAxis& axis : GridLinks::Axes(shape)) {
                    const CellIndex neighbour = GridLinks::Step(shape, cell, axis.positive);
                    const LinkValueType link = GridLinks::GetLinkValueType(shape, transformer.DoTransform(cell),
                                                                           transformer.DoTransform(neighbour));
                    EXPECT_TRUE(link != None && !GridLinks::IsSkip2Link(link));
                }
            }
        }
    }
}

TEST(GridTransformer, TurnsCounterClockwiseAndComesFullCircle) {
    for (const auto& [shape, turns, firstImage] : {std::tuple{kHex, 6, CellIndex{0, 2}}, {kSquare, 4, {0, 1}}}) {
        GridTransformer transformer(shape);
        transformer.AddTransformElement(RotateAroundPoint, {1, 1});
        EXPECT_EQ(transformer.DoTransform({1, 2}), firstImage);
        // The first turn was added above, so the loop starts at 1 and the total is six turns of 60
        // degrees or four of 90, which must bring a distant cell home.
        for (int turn = 1; turn < turns; ++turn) transformer.AddTransformElement(RotateAroundPoint, {1, 1});
        EXPECT_EQ(transformer.DoTransform({-3, 4}), (CellIndex{-3, 4}));
    }
}

TEST(CellGrid, FitsAndCentresItsCells) {
    // The third argument counts the cells of two neighbouring hexagonal columns together, so 22
    // means 11 in each. At a cell height of 2 they need 22 plus the half row of the odd columns,
    // which is 23, so the height sets the scale.
    const CellGrid wide(kHex, 10, 22, {0, 0, 100, 23});
    EXPECT_NEAR(wide.Borders().Height(), 23, 1e-9);
    EXPECT_NEAR(wide.Borders().MiddleX(), 50, 1e-9);
    EXPECT_FLOAT_EQ(wide.GetPoint({0, 0}).WorldY, 1);
    EXPECT_FLOAT_EQ(wide.GetPoint({1, 10}).WorldY, 22);
    EXPECT_NEAR(wide.CommonMult(), 1 + 2 / std::sqrt(3), 1e-6);
    EXPECT_EQ(wide.GetTruncatedCenterIdx(), (CellIndex{4, 5}));

    // Here the width sets the scale: a cell is 4 wide and each further column adds 3, so eight
    // columns take 4 + 7 * 3 = 25. Five rows split into 3 and 2.
    const CellGrid pad(kHex, 8, 5, {0, 0, 25, 100});
    EXPECT_EQ(pad.GetRowCount(0), 3);
    EXPECT_EQ(pad.GetRowCount(1), 2);
    EXPECT_FLOAT_EQ(pad.GetPoint({7, 0}).WorldX, 23);

    const CellGrid square(kSquare, 2, 2, {0, 0, 10, 4});
    EXPECT_EQ(square.Borders(), (Rectangle{3, 0, 7, 4}));
    EXPECT_THROW(CellGrid(kSquare, 0, 3), std::invalid_argument);
}

TEST(CellGrid, AClickAnywhereHitsTheNearestCell) {
    Random random(1);
    for (const GameLogicKind kind : {GameLogicKind::Hex, GameLogicKind::Tet}) {
        const BoardSettings settings;
        FieldScript field(FieldType::PlayField, settings);
        field.Init(kind);
        field.FitInto({-5, -6, 5, 6});
        for (int click = 0; click < 500; ++click) {
            const float x = random.Between(-9, 9);
            const float y = random.Between(-9, 9);
            const auto distanceTo = [&](const HexaScript& cell) {
                const HexaPoint point = field.Grid().GetPoint(cell.Index());
                return std::hypot(x - point.WorldX, y - point.WorldY);
            };
            // Clicks range beyond the fitted board, and even there a cell has to come back, as the
            // pointer is dereferenced. The small tolerance below covers float rounding between
            // cells that are almost equally near.
            const float hit = distanceTo(*field.GetObjByClick(x, y));
            for (const HexaScript& cell : field.Cells()) ASSERT_LE(hit, distanceTo(cell) + 1e-4) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace vintaro
