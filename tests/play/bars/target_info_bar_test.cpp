/*
 * Checks the bar with the current target, the captions beside the board and the legibility and
 * visibility of the bars as a whole. The first test calls the function that builds the chip's
 * three texts directly; the others start games in GameDriver, act by taps, keys or calls to the
 * dispatcher, and read the scene. What the bars show depends on the game, its mode, the language,
 * the window's shape and whatever covers them, so the tests change these one after another on a
 * running game and look again.
 */
#include <gtest/gtest.h>

#include "play/bars/play_bars.h"
#include "play/bars/target_info/target_chip.h"
#include "scene/dropdown.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

using Texts = std::vector<std::string>;

TEST(TargetChip, ShowsTheNeighboursOfTheCurrentTarget) {
    const char* five = R"({"t":[[1,1,3],[1,2,5],[1,3,7],[1,4,9],[1,5,11]],"s":[]})";
    const char* three = R"({"t":[[1,1,3],[1,2,5],[1,3,7]],"s":[]})";
    // The targets carry no values here; these stand in `sol` and may appear only once the game is
    // revealed.
    const char* secret = R"({"t":[[1,1],[1,2]],"s":[],"sol":[[1,1,4],[1,2,6]],"tm":1})";
    // A neighbour with further targets behind it gets dots, one at the end of the row a blank. Of
    // 3, 5, 7, 9, 11 index 2 gives "...5", "7" and "9...", while of 3, 5, 7 index 1 gives "3 ",
    // "5" and " 7". An index past the end, such as 9 for five targets, is held to the last one.
    const struct {
        const char* game;
        int index;
        bool revealed;
        TargetChipSides sides;
    } cases[] = {
        {five, 0, false, {"", "3", "5..."}},
        {five, 2, false, {"...5", "7", "9..."}},
        {five, 9, false, {"...9", "11", ""}},
        {three, 1, false, {"3 ", "5", " 7"}},
        {R"({"t":[[1,1,255]],"s":[],"r":"16"})", 0, false, {"", "ff", ""}},
        {secret, 0, false, {}},
        {secret, 0, true, {"", "4", " 6"}},
    };
    for (const auto& row : cases) {
        const TargetChipSides sides = BuildTargetChipSides(Game::FromJson(row.game), row.index, row.revealed);
        EXPECT_EQ(sides, row.sides) << row.game << " gives " << sides.Left << '|' << sides.Current << '|'
                                    << sides.Right;
    }
}

TEST(TargetChip, FollowsTheGameAndStaysClearOfTheCaptions) {
    GameDriver game = GameDriver::Playing(R"({"t":[[4,4,7],[4,5,11]],"s":[[4,2,3],[4,3,4]]})");
    EXPECT_EQ(game.TextsOf("TargetChip"), (Texts{"7", " 11"}));
    // Reaching the first target moves the chip on to the second, and the 7 becomes its left
    // neighbour. An empty side does not appear among the texts, so there are two both times.
    game.Enter({4, 4}, "7");
    EXPECT_EQ(game.TextsOf("TargetChip"), (Texts{"7 ", "11"}));
    // 7 is 111 in base 2 and 11 is 1011. The chip must follow a change of notation without a new
    // game.
    game.Controller().ApplyRepresentation("2");
    EXPECT_EQ(game.TextsOf("TargetChip"), (Texts{"111 ", "1011"}));

    // Long values, one with a sign, push the chip towards its greatest share of the bar. There the
    // text has to shrink rather than the chip grow into the captions.
    game.StartGame(R"({"t":[[4,4,-99999],[4,5,888888],[4,6,1]],"s":[[4,2,3]]})");
    for (const PixelSize size : {kLandscape, kPortrait}) {
        game.Resize(size);
        EXPECT_LE(game.Find("TargetChip").Rect().Width(), 0.371F * game.Find("TargetInfoBar").Rect().Width());
        EXPECT_TRUE(game.Get<Label>("TargetChip/Value").Fits());
    }

    // The game stays the same, so it is the mode that hides the chip.
    game.StartGame({.mode = GameModeType::Dorivovada, .presetGame = game.Logic().CurrentGame()});
    EXPECT_FALSE(game.IsShown("TargetChip"));
}

TEST(PlayerCaptions, AbbreviateTheLevelAsTheLanguageDoes) {
    const std::pair<std::string_view, std::string_view> cases[] = {{"en", "L3"}, {"fr", "N3"}, {"ru", "У3"}};
    for (const auto& [language, caption] : cases) {
        GameDriver game = GameDriver::Generated(GameLogicKind::Ring, {.settings = [&](GameSettings& settings) {
                                                    settings.CurrentGameLevel = 3;
                                                    settings.LanguageCode = language;
                                                }});
        EXPECT_EQ(game.TextOf("LevelExpressionZone"), caption) << language;
    }
}

TEST(PlayerCaptions, ExplainThemselvesOneAtATime) {
    GameDriver game = GameDriver::Generated(
        GameLogicKind::Ring, {.settings = [](GameSettings& settings) { settings.CurrentGameLevel = 3; }});
    EXPECT_EQ(game.TextOf("LevelExpressionZone"), "L3");

    game.Tap("LevelExpressionZone");
    EXPECT_EQ(game.TextsOf("CaptionTooltip"), Texts{"Level 3"});
    // A tap on another caption replaces the note that stands, and a second tap on the same caption
    // closes it.
    game.Tap("PlayerRoot/AppModeZone");
    EXPECT_EQ(game.TextsOf("CaptionTooltip"), Texts{"Kind of game: Circane"});
    game.Tap("PlayerRoot/AppModeZone");
    EXPECT_FALSE(game.IsShown("CaptionTooltip"));

    game.Tap("PlayerRoot/RepresentationZone");
    // The note still stands after 3.5 seconds and is gone after 4.5, so its time runs out in
    // between.
    game.RunFor(3.5);
    EXPECT_EQ(game.TextsOf("CaptionTooltip"), Texts{"Notation: Decimal"});
    game.RunFor(1);
    EXPECT_FALSE(game.IsShown("CaptionTooltip"));
}

TEST(PlayerCaptions, ALoadedGameHasNoLevelAndAFiniteSetNoNotation) {
    // In Z5 the givens 3 and 4 add up to 7, which is 2, so the target can be reached.
    GameDriver game = GameDriver::Playing(R"({"t":[[4,4,2]],"s":[[4,2,3],[4,3,4]],"n":"Z5"})");
    EXPECT_FALSE(game.IsShown("LevelExpressionZone"));
    EXPECT_EQ(game.TextOf("AllowedNumbersLabel"), "Z5");
    EXPECT_EQ(game.TextOf("RepresentationLabel"), "—");
    // With no notation to explain, the tap must not open an empty note.
    game.Tap("PlayerRoot/RepresentationZone");
    EXPECT_FALSE(game.IsShown("CaptionTooltip"));
}

TEST(PlayBars, AreLegibleInASmallWindowInEveryLanguage) {
    // In canvas units, of which a window of 540 by 960 shows two in a pixel.
    constexpr float kSmallestText = 26;
    // At that size a row is at least 24 pixels high and a text at least 13.
    constexpr float kLowestRow = 48;
    GameDriver game = GameDriver::Playing();
    const auto expectLegible = [&](const Label& label) {
        EXPECT_GE(label.ShownFontSize(), kSmallestText) << label.Text();
        EXPECT_TRUE(label.Fits()) << label.Text();
    };
    const auto expectLegibleChooser = [&](const char* name) {
        expectLegible(game.Get<Dropdown>(name).Caption());
        EXPECT_GE(game.Get<Dropdown>(name).ListStyle().itemHeight, kLowestRow) << name;
    };

    for (const PixelSize size : {kLandscape, kPortrait}) {
        game.Resize(size);
        // Four targets and a long notation crowd the bar. After the 7 the chip stands at 11 with
        // neighbours on both sides, so that neither side label is measured while empty.
        game.StartGame(R"({"t":[[4,4,7],[4,5,11],[4,6,18],[4,7,29]],"s":[[4,2,3],[4,3,4]],"r":"8C4","gl":"tet"})");
        game.Enter({4, 4}, "7");
        for (const char* name : {"LeftValue", "RightValue", "AllowedNumbersLabel", "RepresentationLabel"}) {
            EXPECT_GE(game.Get<Label>(name).ShownFontSize(), kSmallestText) << name;
        }

        game.StartGame({.mode = GameModeType::Dorivovada, .presetGame = game.Logic().CurrentGame()});
        for (const char* name : {"GameListDropdown", "AppModeDropdown", "RepresentationDropdown"}) {
            expectLegibleChooser(name);
        }
        // English comes last, so that the second window size starts in the same language as the
        // first.
        for (const char* language : {"de", "it", "ru", "fr", "es", "en"}) {
            game.Dispatcher().ApplyLanguage(language, PersistSettings::No);
            // Mode 0 comes last, so that choosing 1 is a real change for the next language as
            // well.
            for (const int mode : {1, 2, 0}) {
                game.Choose("CreatorTargetingModeDropdown", mode);
                expectLegibleChooser("CreatorTargetingModeDropdown");
            }
        }
    }
}

TEST(PlayBars, StayHiddenThroughRefreshesUntilTheLastCoverIsGone) {
    GameDriver game = GameDriver::Playing();
    PlayBars& bars = game.Dispatcher().Bars();
    // Two covers overlap and the first one goes. The bars must remember each cover by itself: a
    // single flag would be cleared here and show them under the dialog that is still open.
    bars.SetCovered(BarCover::Mailbox, true);
    bars.SetCovered(BarCover::TournamentDialog, true);
    bars.SetCovered(BarCover::Mailbox, false);

    // A status, a change of language and a new game each give the bars something new to show, and
    // none of them may bring the bars back while a cover remains.
    bars.SetCompetitionStatus("1/3");
    game.Dispatcher().ApplyLanguage("de", PersistSettings::No);
    game.StartGame(NewGameRequest{});
    EXPECT_FALSE(game.IsShown("TargetInfoBar"));
    EXPECT_FALSE(game.IsShown("GameMessageBar"));

    bars.SetCovered(BarCover::TournamentDialog, false);
    EXPECT_TRUE(game.IsShown("TargetChip"));
    EXPECT_TRUE(game.IsShown("GameMessageBar"));
}

TEST(PlayBars, StayHiddenWhileATutorialRuns) {
    GameDriver game = GameDriver::Playing();
    game.StartGame({.mode = GameModeType::Tutorial, .tutorialName = "START"});
    // The bars go some steps after the start of the tutorial, so the test has to wait. Without
    // this the checks below could pass or fail by timing alone.
    ASSERT_TRUE(game.RunUntil([&game] { return !game.IsShown("TargetInfoBar"); }));
    // The change of mode and the refresh both update the bars again, and neither may show them
    // before an ordinary game starts.
    game.Controller().ApplyTutorialMode("edit");
    game.Dispatcher().RefreshLocalizedUi();
    EXPECT_FALSE(game.IsShown("TargetInfoBar"));
    EXPECT_FALSE(game.IsShown("GameMessageBar"));

    game.StartGame(NewGameRequest{});
    EXPECT_TRUE(game.IsShown("TargetChip"));
    EXPECT_TRUE(game.IsShown("GameMessageBar"));
}

}  // namespace
}  // namespace vintaro::test
