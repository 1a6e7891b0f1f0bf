// What a wide window shows beside the column that the game is laid out in, and what stays within it.
#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/device.h"
#include "support/game_tutorial.h"
#include "support/library_driver.h"
#include "ui/metrics/virtual_screen.h"

namespace vintaro::test {
namespace {

// The givens 3 and 4 go on as 7, 11 and 18, each the sum of the two values before it. The last
// test enters just those three to win.
constexpr std::string_view kColumn = R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})";
constexpr std::string_view kTwoPages = R"([["WRITXT","one"],["BLKSEP"],["WRITXT","two"],["WAIMSE",99000]])";

// Must run before the lesson is requested. `fate` is captured by copy because the script stays in
// the driver and outlives the temporary that callers pass in; requests for anything but a tutorial
// are forwarded.
void ServeTutorial(GameDriver& game, const HttpFate& fate) {
    game.platform.http.script = [fate](const HttpRequest& request) {
        return Contains(request.url, "/tutorials/") ? fate : HttpFate::Forward();
    };
}

// Worked out anew on each call, so that a check after Resize uses the column of the window as it
// then is.
Rect Column() {
    const VirtualScreenRect column = VirtualScreen::ComputeCurrent();
    return Rect::FromCorners({column.Left, column.Bottom}, {column.Right, column.Top});
}

// Allows half a unit at each edge: with an outer x of 100, an inner x of 99.5 passes and 99.4 does
// not.
bool LiesWithin(const Rect& inner, const Rect& outer) {
    constexpr float kRounding = 0.5F;
    return inner.x >= outer.x - kRounding && inner.Right() <= outer.Right() + kRounding &&
           inner.y >= outer.y - kRounding && inner.Top() <= outer.Top() + kRounding;
}

TEST(Landscape, ScreensOverTheLessonCoverItsButtonsInTheMargins) {
    GameDriver game = GameDriver::Playing();
    game.Resize(kLandscape);
    ServeTutorial(game, HttpFate::Answer(200, std::string(kTwoPages)));
    StartTutorial(game);
    ASSERT_TRUE(game.CanReach("ForwardsButton"));
    const Vec2 back = game.PointOn("BackwardsButton");
    const Vec2 forward = game.PointOn("ForwardsButton");
    const Vec2 bareMargin{2, 2};
    // The colour checks below say something about the margins only if the button really lies left
    // of the column.
    ASSERT_LT(back.x, Column().x);

    for (const char* screen : {"SettingsButton", "GameManagerButton"}) {
        SCOPED_TRACE(screen);
        game.TapUpperMenu(screen);
        // Compared with an empty corner rather than a fixed colour, so the test holds whatever the
        // screen paints in the margins.
        EXPECT_EQ(game.PixelAt(back), game.PixelAt(bareMargin));
        EXPECT_EQ(game.PixelAt(forward), game.PixelAt(bareMargin));
        game.PressKey(Key::Escape);
        EXPECT_TRUE(game.CanReach("ForwardsButton"));
    }
}

/// In canvas units, which fonts are given in.
float CanvasHeightOf(GameDriver& game, const char* object) {
    // The scale factor turns pixels into canvas units: 90 pixels at a factor of 1.5 are 60 units.
    const Vec2 screen = Device::ScreenSize();
    return game.Find(object).Rect().ScreenBounds().height /
           VirtualScreenMetrics::ComputeCanvasScaleFactor(screen.x, screen.y);
}

TEST(Landscape, TheLessonsLoadFailureNoticeStaysInTheColumnWithItsButtonAsHighAsUpright) {
    GameDriver game = GameDriver::Playing();
    ServeTutorial(game, HttpFate::Fail());
    StartTutorial(game);
    game.Resize(kPortrait);
    const float upright = CanvasHeightOf(game, "TutorialUnavailable/Ok");
    // Portrait between two landscapes takes the open notice through a turn in each direction.
    for (const PixelSize size : {kLandscape, kPortrait, kLandscape}) {
        game.Resize(size);
        EXPECT_TRUE(LiesWithin(game.Find("TutorialUnavailable/Ok").Parent()->Rect().ScreenBounds(), Column()));
        // Its text is as large on either screen, so it needs as much room around it.
        EXPECT_GE(CanvasHeightOf(game, "TutorialUnavailable/Ok"), upright - 0.5F) << size.width;
    }
    game.Tap("TutorialUnavailable/Ok");
    EXPECT_FALSE(game.IsShown("TutorialUnavailable"));
}

TEST(Landscape, AWonBoardKeepsItsNewGameBarAfterTheLibrary) {
    for (const PixelSize size : {kLandscape, kPortrait}) {
        GameDriver game = GameDriver::Playing(kColumn);
        game.Resize(size);
        game.EnterCells({{4, 4, 7}, {4, 5, 11}, {4, 6, 18}});
        ASSERT_TRUE(game.IsWon());
        game.TapUpperMenu("GameManagerButton");
        game.Tap("UserGamesScroll/Cancel");
        ASSERT_TRUE(game.CanReach("EndOfGameOverlay/NewGame"));

        // A game loaded from the library is a new one, with no bar.
        game.TapUpperMenu("GameManagerButton");
        DragOnto(game, "FieldZone", "TreeRow_Vintaro");
        game.Enter("NameField", "won");
        game.Tap("ContextBox/Ok");
        DragOnto(game, "TreeRow_won", "FieldZone");
        game.Tap("ContextBox/Ok");
        game.WaitForBoard();
        EXPECT_FALSE(game.IsShown("EndOfGameOverlay"));
    }
}

}  // namespace
}  // namespace vintaro::test
