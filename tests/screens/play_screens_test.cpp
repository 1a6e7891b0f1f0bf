/*
 * Plays real games through the driver and takes a picture of each board that is worth looking at:
 * generated games, a board with long numbers, and the editor. In each test one driver lives
 * through the whole run, so a picture shows what the calls before it have left on the board.
 */
#include <gtest/gtest.h>

#include "screens/screens_language.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

// Takes over the settings function of InScreensLanguage() and adds the level after it, so both end
// up in the one function that the options carry. The level is captured by value, since the
// function is run after AtLevel() has returned.
GameOptions AtLevel(int level) {
    return {.settings = [level](GameSettings& settings) {
        InScreensLanguage().settings(settings);
        settings.CurrentGameLevel = level;
    }};
}

TEST(PlayScreens, EachKindHalfSolvedAndWon) {
    GameDriver game = GameDriver::Playing(AtLevel(4));
    for (const GameLogicKind kind : GameLogicKindInfo::AllKinds) {
        const std::string code = GameLogicKindInfo::CodeOf(kind);
        game.StartGenerated(kind);
        const CellList solution = game.Logic().CurrentGame().sol.value();
        // Holds back the last two cells: of a solution with 10 cells, 8 are entered for this
        // picture and 2 after it. The solution needs at least two cells for this.
        game.EnterCells({solution.begin(), solution.end() - 2});
        game.Shoot("play-" + code);

        game.EnterCells({solution.end() - 2, solution.end()});
        game.RunFor(1.5);
        // An assertion and not an expectation: a kind that is not won ends the test, and the kinds
        // after it get no pictures.
        ASSERT_TRUE(game.IsWon());
        game.Shoot("play-" + code + "-won");
    }
}

TEST(PlayScreens, LongNumbersAnErrorAndTypingZoomedIn) {
    GameDriver game = GameDriver::Playing(
        R"({"t":[[4,7,18],[7,7,888888]],"s":[[4,3,-99999],[4,4,123456],[5,4,1000],[6,5,-42]]})", AtLevel(1));
    game.Enter({4, 5}, "23457");
    game.Enter({4, 2}, "31");
    game.TapCell({4, 6});
    game.TypeKeys("146");
    game.Shoot("play-long-numbers");

    game.MoveTo(game.PointOfCell({4, 5}));
    game.platform.input.Pinch(2);
    game.Step(2);
    game.Shoot("play-zoomed");
}

TEST(PlayScreens, Editor) {
    GameDriver game = GameDriver::Playing(AtLevel(1));
    for (const GameLogicKind kind : {GameLogicKind::Hex, GameLogicKind::Tet}) {
        game.StartGame({.mode = GameModeType::Dorivovada, .presetGame = Game::Blank(kind)});
        for (const CellValue given : CellList{{4, 3, 3}, {4, 4, 4}}) {
            // The source key is tapped after each single cell, while the two cells below are
            // entered together before one tap of the target key.
            game.EnterCells({given});
            game.TapKey("choice.source");
        }
        game.EnterCells({{4, 5, 7}, {4, 6, 11}});
        game.TapKey("choice.target");
        game.Shoot("editor-" + GameLogicKindInfo::CodeOf(kind));

        ASSERT_TRUE(game.Controller().ApplyRepresentation("16C2"));
        game.Step();
        game.Shoot("editor-" + GameLogicKindInfo::CodeOf(kind) + "-base16");
    }
}

}  // namespace
}  // namespace vintaro::test
