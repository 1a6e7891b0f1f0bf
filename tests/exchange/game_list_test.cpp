/*
 * Checks how a list of games is edited, united and reduced to a save kind, and which save kinds
 * its progress allows. Lists are built from short progress strings, one character a game, and each
 * game carries its index as message so that its place can be followed after a move. The board is
 * passed to the save kind checks separately, because it may be further on than the stored slot it
 * belongs to.
 */
#include "exchange/game_list.h"

#include <gtest/gtest.h>

#include "exchange/game_save_kind_support.h"
#include "localization/hex_localization.h"

namespace vintaro::test {
namespace {

const CellList kCells{{4, 4, 7}};

/// One game for each character: '#' solved, '+' begun, '.' untouched. A game's message is its index.
GameList ListOf(std::string_view progress) {
    GameList list;
    for (const char mark : progress) {
        Game game = Game::FromJson(R"({"t":[[4,4,7]],"s":[[4,2,3],[4,3,4]]})");
        game.msg = std::to_string(list.Count());
        // Solved and begun are told apart only by which field holds the cells; the cells
        // themselves are the same.
        if (mark == '#') game.sol = kCells;
        if (mark == '+') game.st = kCells;
        list.Append(game);
    }
    return list;
}

std::string OrderOf(const GameList& list) {
    std::string order;
    for (const Game& game : list.games) order += *game.msg;
    return order;
}

TEST(GameList, MovesAndRemovesOnlyWithinItsBounds) {
    GameList list = ListOf("....");
    // The second index is the place after removal: 0 is taken out of 0123, leaving 123, and put
    // back at index 2, which gives 1203. Index 4 is already outside the four games.
    EXPECT_TRUE(list.Move(0, 2));
    EXPECT_EQ(OrderOf(list), "1203");
    EXPECT_FALSE(list.Move(0, 4));
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_TRUE(list.RemoveAt(3));
    EXPECT_EQ(OrderOf(list), "120");
}

TEST(GameList, SavedWithStateASolvedGameStaysSolved) {
    GameList list = ListOf("#+.");
    // The current game is the first one not yet solved, here the begun one, and reducing the list
    // to its state must not shift it.
    EXPECT_EQ(list.CurrentIndex(), 1);
    list.ApplyLoadSaveKind(GameSaveKind::WithState);
    EXPECT_EQ(list, ListOf("#+."));
    EXPECT_EQ(list.CurrentIndex(), 1);
    list.ApplyLoadSaveKind(GameSaveKind::TaskOnly);
    EXPECT_EQ(list, ListOf("..."));
}

TEST(GameList, TheFanfareIsForTheSolveThatCompletesIt) {
    const GameList list = ListOf("#.#");
    // Slot 1 is the one gap in the list, so solving it completes the list. Solving slot 0 leaves
    // that gap open, and 3 is no slot. With the first argument false the open slot does not
    // matter.
    EXPECT_TRUE(GameList::ShouldPlayVictoryFanfare(true, &list, 1));
    EXPECT_FALSE(GameList::ShouldPlayVictoryFanfare(true, &list, 0));
    EXPECT_FALSE(GameList::ShouldPlayVictoryFanfare(true, &list, 3));
    EXPECT_TRUE(GameList::ShouldPlayVictoryFanfare(false, &list, 0));
}

TEST(GameList, UnitingPutsTheTargetFirstAndStopsAtThirty) {
    // The copy is needed, since the list is a temporary and a reference into it would dangle.
    // Taking the sixth game gives it the message 5, which the two-game list does not use.
    const Game single = ListOf("......").games[5];
    const auto united = GameListUnite::TryUnite(ListOf(".."), single, " both ");
    EXPECT_EQ(OrderOf(*united), "501");
    EXPECT_EQ(united->msg, "both");

    EXPECT_TRUE(GameListUnite::TryUnite(ListOf(std::string(29, '.')), single, ""));
    EXPECT_EQ(GameListUnite::TryUnite(ListOf(std::string(30, '.')), single, "").Error(),
              HexLocalization::Format("gamelist.unite_too_many", {{"max", 30}}));
}

TEST(SaveKinds, TheBoardCountsInPlaceOfItsSlot) {
    struct Case {
        std::string_view list;
        int selected;
        char board;
        bool solution;
        bool state;
    };
    // The board's progress replaces that of the selected slot before the list is judged. So "###"
    // with an untouched board in slot 1 counts as partly solved and offers state, while "+." with
    // an untouched board in slot 0 has nothing left to offer. With -1 no slot is replaced.
    for (const Case& test :
         {Case{"#.#", 1, '#', true, false}, Case{"###", 1, '.', false, true}, Case{"..", 0, '#', false, true},
          Case{"+.", 0, '.', false, false}, Case{".+", 0, '.', false, true}, Case{"#", 0, '+', false, true},
          Case{".", 0, '#', true, false}, Case{"##", -1, '.', true, false}}) {
        SCOPED_TRACE(std::string(test.list) + " with " + test.board + " on the board");
        const GameList list = ListOf(test.list);
        const bool solved = test.board == '#';
        EXPECT_EQ(GameSaveKindSupport::CanSelectSolutionForWholeList(list, test.selected, solved), test.solution);
        EXPECT_EQ(GameSaveKindSupport::CanSelectStateForWholeList(list, test.selected, solved, test.board != '.'),
                  test.state);
    }
}

TEST(SaveKinds, APartlySolvedStoredListCountsAsOneWithState) {
    using GameSaveKindSupport::TryInspectRaw;
    EXPECT_EQ(TryInspectRaw(ListOf("##").ToJson()), (StoredProgress{.hasSolution = true}));
    // At most one flag is set, and a solution has to cover the whole list to count as one. A
    // single game holding both fields is reported as solved.
    EXPECT_EQ(TryInspectRaw(ListOf("#.").ToJson()), (StoredProgress{.hasState = true}));
    EXPECT_EQ(TryInspectRaw(ListOf("..").ToJson()), StoredProgress{});
    EXPECT_EQ(TryInspectRaw(R"({"t":[],"s":[],"sol":[[0,0,1]],"st":[[0,0,1]]})"),
              (StoredProgress{.hasSolution = true}));
    // Unreadable text gives no value at all, which differs from the empty progress of an untouched
    // list.
    EXPECT_EQ(TryInspectRaw("{"), std::nullopt);
}

}  // namespace
}  // namespace vintaro::test
