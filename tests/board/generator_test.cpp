/*
 * Generates games from a fixed seed for each kind of board logic and judges them from outside.
 * Sources and solution first go through line arithmetic written here, and then the solution is
 * typed into a BoardTable, which has to report the win. Another test plays weighted random moves
 * and compares pictures of the board while it undoes and redoes them. Within a test the rounds
 * share one Random, so an added or dropped draw changes the games of later rounds.
 */
#include <algorithm>
#include <climits>
#include <map>
#include <numeric>

#include <gtest/gtest.h>

#include "base/random.h"
#include "board/generator/game_source.h"
#include "board/generator/row_segment_limit.h"
#include "board/rules/solution_check.h"
#include "support/board_table.h"
#include "support/log_capture.h"

namespace vintaro {
namespace {

using enum GameLogicKind;
using test::BoardTable;

// Eleven codes share no factor with the ten levels, three targeting modes or twelve notations that
// the rounds also step through, so the pairings keep shifting. With a twelfth code, each place in
// this list would meet just one notation.
constexpr std::array kSets{"Z", "N", "Z7", "Z", "P4", "N+0", "Z2+Z3", "Z", "Z12", "Z4+Z4+Z12", "P3"};

/// The rule in plain arithmetic on the texts of the elements, sharing nothing with the engine's.
bool ObeysLineRule(const NumberSetSpec& set, bool multiplies, int p0, int p1, int p2) {
    if (!set.IsFinite()) return p2 == (multiplies ? int64_t{p0} * p1 : p0 + p1);
    // Reads one place of the text as a hexadecimal digit, since residues 10 and 11 are written as
    // one letter. It needs the zero padding of Format: in Z2+Z3 the element 2 is "02".
    const auto digit = [&](int element, int place) {
        return std::stoi(set.Format(element).substr(place, 1), nullptr, 16);
    };
    // For permutations the first cell is the composition of the other two, unlike p0 + p1 = p2
    // elsewhere. With 321, 231 and 213, the first digit of p2 is 2, the second digit of p1 is 3,
    // and 3 is the first digit of p0. Digits count from 1, hence the subtraction.
    for (int i = 0; i < set.PermDegree; ++i) {
        if (digit(p0, i) != digit(p1, digit(p2, i) - 1)) return false;
    }
    for (int i = 0; i < std::ssize(set.Moduli); ++i) {
        const int result = multiplies ? digit(p0, i) * digit(p1, i) : digit(p0, i) + digit(p1, i);
        if (digit(p2, i) != result % set.Moduli[i]) return false;
    }
    return true;
}

/// Checks every three cells of the solved game that stand in a line, and gives the number of those lines.
int ExpectLineRuleHolds(const Game& game) {
    // Counted in half rows, the steps of the hexagonal grid are the same from every column.
    const bool hexagonal = game.LogicKind() == Hex;
    // Of two opposite directions just one is listed, so a line is counted once and its first cell
    // is fixed, which matters because the rule is not symmetric.
    const std::vector<CellIndex> steps = hexagonal ? std::vector<CellIndex>{{0, 2}, {1, 1}, {-1, 1}}
                                                   : std::vector<CellIndex>{{0, 1}, {1, 1}, {-1, 1}, {1, 0}};
    std::map<CellIndex, int> values;
    for (const CellList& cells : {game.s, game.sol.value()}) {
        // The hexagonal cell (2, 5) gets the height 10 and its upper right neighbour (3, 5) gets
        // 11. The remainder works for columns from 0 up, as -1 % 2 is -1.
        for (const auto [x, y, value] : cells) values[{x, hexagonal ? 2 * y + x % 2 : y}] = value;
    }
    int lines = 0;
    for (const auto& [at, p0] : values) {
        for (const auto [dx, dy] : steps) {
            const auto p1 = values.find({at.x + dx, at.y + dy});
            const auto p2 = values.find({at.x + 2 * dx, at.y + 2 * dy});
            if (p1 == values.end() || p2 == values.end()) continue;
            const bool multiplies = game.LogicKind() == Ring && dx != 0 && dy != 0;
            EXPECT_TRUE(ObeysLineRule(game.Numbers().Set(), multiplies, p0, p1->second, p2->second));
            ++lines;
        }
    }
    return lines;
}

// The stored order of the solution has to open each cell before its turn comes. A failed ASSERT
// leaves only this helper, so the calling test goes on with its next round.
void ExpectWonByItsSolution(const Game& game, const BoardSettings& settings) {
    BoardTable table(game, settings);
    for (const CellValue& cell : game.sol.value()) {
        if (table.win) break;
        ASSERT_FALSE(table.At(cell.Index()).IsReadOnly());
        table.Enter(cell.Index(), game.FormatValue(cell.value));
    }
    ASSERT_TRUE(table.win);
    EXPECT_EQ(CheckSolution(game, table.logic.CurrentGame().sol.value()), table.win->path.complexity);
    // A value-only target can turn up before the end of the solution.
    if (game.HasTargetLocation()) EXPECT_EQ(table.win->path.complexity, game.gv);
}

class Generator : public testing::TestWithParam<GameLogicKind> {
    test::LogCapture log_;
};

// Round 13, for example, takes level 4, the set Z7, the notation at index 5, targeting mode 1 and
// contradiction treatment 1. The treatment changes every ten rounds, so each level meets both
// values.
TEST_P(Generator, GamesAreSoundAndWinnable) {
    Random random(7);
    for (size_t round = 0; round < 40; ++round) {
        GameRequest request{.kind = GetParam(), .level = static_cast<int>(round % 10) + 1};
        request.numbers = NumberSystem::FromCodes(request.kind, kSets[round % kSets.size()],
                                                  NumberRepresentation::AllCodes[round * 5 % 12]);
        request.settings.TargetingMode = static_cast<TargetingMode>(round % 3);
        request.settings.ContradictingCellTreatment = static_cast<ContradictingCellTreatment>(round / 10 % 2);

        const Game game = GameSource::CreateGameByLevel(request, random);
        SCOPED_TRACE(game.ToJson());
        EXPECT_EQ(Game::FromJson(game.ToJson()), game);
        EXPECT_EQ(game.Numbers(), request.numbers);
        EXPECT_EQ(game.HasTargetLocation(), request.settings.TargetingMode != TargetingMode::ValueOnly);
        EXPECT_EQ(game.HasRequiredTargetValue(), request.settings.TargetingMode != TargetingMode::PositionOnly);
        // A solution value has to follow from some line, so fewer lines than solution cells would
        // leave a cell without support.
        EXPECT_GE(ExpectLineRuleHolds(game), std::ssize(game.sol.value()));
        ExpectWonByItsSolution(game, request.settings);
    }
}

TEST_P(Generator, KeepsToTheLevelTheRangesAndTheMiddle) {
    Random random(3);
    const GameRequest request{
        GetParam(), 3, {}, {.MinSourceValue = 0, .MaxSourceValue = 4, .MinTargetValue = 5, .MaxTargetValue = 40}};
    for (int round = 0; round < 20; ++round) {
        const Game game = GameSource::CreateGameByLevel(request, random);
        SCOPED_TRACE(game.ToJson());
        EXPECT_GE(game.gv, 5);
        EXPECT_TRUE(game.t[0].value >= 5 && game.t[0].value <= 40);
        EXPECT_LE(std::ranges::count(game.s, 0, &CellValue::value), 1);
        EXPECT_LE(std::ranges::max(game.s, {}, &CellValue::value).value, 4);
        // gcd(0, n) is n, so 0 is a neutral start. Sources 0, 2 and 4 give 2 and fail, while 2 and
        // 3 give 1; with a common factor, each sum would be a multiple of it.
        int factor = 0;
        for (const CellValue& source : game.s) factor = std::gcd(factor, source.value);
        EXPECT_EQ(factor, 1);

        CellList cells = game.s;
        cells.insert(cells.end(), game.sol.value().begin(), game.sol.value().end());
        const auto [left, right] = std::ranges::minmax(cells, {}, &CellValue::x);
        EXPECT_LE(std::abs(left.x - (GameLogicKindInfo::ColumnCount - 1 - right.x)), 2);
    }
}

struct BoardPicture {
    std::vector<CellSnapshot> cells;
    std::vector<bool> locks;
    int currentTarget = 0;

    explicit BoardPicture(const BoardTable& table) : currentTarget(table.logic.CurrentTargetIndex()) {
        for (const HexaScript& cell : table.field.Cells()) {
            cells.push_back(CellSnapshot::Of(cell));
            locks.push_back(cell.IsStrictConstructionLocked);
        }
    }
    bool operator==(const BoardPicture&) const = default;
};

/// Mostly a value that one of the cell's lines asks for, else a deletion or a guess.
void MakeRandomMove(BoardTable& table, Random& random) {
    std::vector<std::pair<CellIndex, int>> implied;
    for (const HexaScript& cell : table.field.Cells()) {
        for (const HexaPair& pair : cell.Pairs()) {
            const std::optional<int> value = pair.IsAssociated() ? pair.GetAssociatedValue() : std::nullopt;
            if (!value || cell.IsReadOnly() || !table.logic.Numbers().IsAllowedCellValue(*value)) continue;
            const size_t weight = cell.MyState == HexaState::TargetMutable ? 20 : 1;
            implied.insert(implied.end(), weight, {cell.Index(), *value});
        }
    }
    const auto [cell, value] = implied.at(random.Range(0, static_cast<int>(implied.size())));
    // 0 deletes, 1 types a guess from 0 to 4, and 2 to 7 enter the implied value. Plain decimal
    // text is enough because the caller plays in Z5.
    const int choice = random.Range(0, 8);
    table.Enter(cell, choice == 0 ? "" : std::to_string(choice == 1 ? random.Range(0, 5) : value));
}

// Six rounds go through the pairings of the two treatments with located targets, and six more
// repeat them with value-only ones. Entry n of pictures is the board after n moves, so one Undo or
// Redo has to cross exactly one move.
TEST_P(Generator, RandomPlayIsUndoneAndRedoneExactly) {
    Random random(11);
    int blinks = 0;
    for (int round = 0; round < 12; ++round) {
        const BoardSettings settings{.BaselessCellTreatment = static_cast<BaselessCellTreatment>(round % 3),
                                     .ContradictingCellTreatment = static_cast<ContradictingCellTreatment>(round % 2)};
        Game game = GameSource::CreateGameByLevel({GetParam(), 4, NumberSystem::FromCodes(Hex, "Z5", "")}, random);
        // Two targets on the way, and one that is never reached.
        const CellList& path = game.sol.value();
        // 9 is no element of Z5, so the third target keeps the game from being won during the
        // moves. The indexes require a solution of at least three cells.
        game.t = {{path[0].Index(), path[0].value}, {path[2].Index(), path[2].value}, {CellIndex{0, 0}, 9}};
        if (round >= 6) std::ranges::for_each(game.t, [](GameTarget& target) { target.position.reset(); });
        SCOPED_TRACE(testing::Message() << round << game.ToJson());

        BoardTable table(game, settings);
        std::vector<BoardPicture> pictures{BoardPicture(table)};
        for (int move = 0; move < 60; ++move) {
            MakeRandomMove(table, random);
            pictures.emplace_back(table);
        }
        for (size_t move = pictures.size() - 1; move > 0; --move) {
            table.Undo();
            ASSERT_TRUE(BoardPicture(table) == pictures[move - 1]) << "undo of move " << move;
        }
        for (size_t move = 1; move < pictures.size(); ++move) {
            table.Redo();
            ASSERT_TRUE(BoardPicture(table) == pictures[move]) << "redo of move " << move;
        }
        blinks += static_cast<int>(table.blinks.size());
    }
    EXPECT_GT(blinks, 12) << "the play should have reached targets";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Generator, testing::ValuesIn(GameLogicKindInfo::AllKinds),
                         [](const auto& test) { return GameLogicKindInfo::CodeOf(test.param); });

TEST(GameSource, AsksForMoreComplexityOnHigherLevels) {
    constexpr std::array kHexagonal{2, 4, 5, 7, 9, 10, 12, 14, 16, 18};
    constexpr std::array kSquare{2, 3, 5, 6, 7, 8, 8, 9, 10, 12};
    for (int level = 1; level <= 10; ++level) {
        EXPECT_EQ(GameSource::MinComplexityByLevel(Hex, level), kHexagonal[level - 1]);
        EXPECT_EQ(GameSource::MinComplexityByLevel(Ring, level), kSquare[level - 1]);
    }
}

TEST(GameSource, LowersTheLevelBeforeItGivesUp) {
    test::LogCapture log;
    Random random(1);
    // Base 2 ends at 63, which long products and sums of positive numbers soon pass.
    const Game game = GameSource::CreateGameByLevel(
        {Ring, 14, NumberSystem::FromCodes(Ring, "N", "2"), {.MaxTargetValue = 2}}, random);
    EXPECT_LT(game.gv, GameSource::MinComplexityByLevel(Ring, 14));
    EXPECT_TRUE(log.Contains("could not reach complexity level 14 with the 3-cell row limit; using level "));

    const BoardSettings impossible{.MinSourceValue = INT_MAX, .MinTargetValue = 900000};
    EXPECT_THROW(GameSource::CreateGameByLevel({Hex, 1, {}, impossible}, random), GameGenerationError);
}

TEST(RowSegmentLimit, AllowsThreeInARowUnlessAMiddleCellBreaksIt) {
    RowSegmentLimit limit(CellGrid(GridShape::Square, 10, 12));
    // A plain cell at (2, 2) would join these three to four in a row. Marked as a middle cell it
    // divides the diagonal, so that later (3, 3), (4, 4) and (5, 5) are allowed and (6, 6) is the
    // fourth.
    for (const int i : {0, 1, 3}) limit.Add({{i, i}});
    EXPECT_FALSE(limit.CandidateAllowed({{2, 2}}));
    EXPECT_TRUE(limit.CandidateAllowed({{2, 2}, true}));

    limit.Add({{2, 2}, true});
    limit.Add({{4, 4}});
    EXPECT_TRUE(limit.CandidateAllowed({{5, 5}}));
    limit.Add({{5, 5}});
    EXPECT_FALSE(limit.CandidateAllowed({{6, 6}}));
}

}  // namespace
}  // namespace vintaro
