/*
 * Plays the first lesson and checks, on each page and in both orientations, that the texts and
 * buttons leave the cells in use free. The sizes of the texts are collected by screen width along
 * the way and compared once the lesson is over. A second test shows the notice for a missing
 * server and the welcome panel.
 */
#include <algorithm>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "scene/canvas.h"
#include "scene/label.h"
#include "screens/screens_language.h"
#include "support/game_tutorial.h"
#include "tutorial/screen/tutorial_overlay_presenter.h"

namespace vintaro::test {
namespace {

// Looks at one point for each cell: it must lie outside the whole rectangle of every part that is
// shown. Hidden parts and disabled cells do not count.
void ExpectNothingCoversTheCellsInUse(GameDriver& game) {
    for (const char* name : {"TutorialTextBar", "TutorialTextBarBottom", "BackwardsButton", "ForwardsButton"}) {
        if (!game.IsShown(name)) continue;
        for (const HexaScript& cell : game.Controller().PlayFieldScript().Cells()) {
            if (cell.MyState == HexaState::Disabled) continue;
            EXPECT_FALSE(game.Find(name).Rect().Contains(game.PointOfCell(cell.Index()))) << name;
        }
    }
}

/// The smallest and the largest size at which a screen showed the lesson's texts, and the page of the smallest.
struct TextSizes {
    // The first size noted replaces both start values. If no bar ever shows a text, they stay as
    // they are, and the comparison at the end of the lesson holds.
    float smallest = std::numeric_limits<float>::max();
    float largest = 0;
    std::string smallestPage;

    void Note(const GameDriver& game, const std::string& page) {
        for (const char* bar : {"TutorialTextBar", "TutorialTextBarBottom"}) {
            if (!game.IsShown(bar) || game.TextOf(bar).empty()) continue;
            const float size = game.Get<Label>(bar).ShownFontSize();
            largest = std::max(largest, size);
            // Only a smaller size replaces the page, so with 30, 27 and 27 the second page is the
            // one named.
            if (size < smallest) {
                smallest = size;
                smallestPage = page;
            }
        }
    }
};

TEST(TutorialScreens, EveryPageOfTheFirstLesson) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    StartTutorial(game);
    int page = 0;
    std::map<int, TextSizes> sizes;
    PlayFirstLesson(game, [&] {
        const std::string name = fmt::format("tutorial-{:02}", ++page);
        SCOPED_TRACE(name);
        game.Shoot(name);
        // Portrait comes last, so the next page is pictured in portrait again.
        for (const PixelSize size : {kLandscape, kPortrait}) {
            game.Resize(size);
            ExpectNothingCoversTheCellsInUse(game);
            // Each width has its own entry, so portrait texts are never measured against landscape
            // ones.
            sizes[size.width].Note(game, name);
        }
    });
    // A bar shrinks a text that it cannot hold, and a page that needs much of it reads smaller than the pages around.
    for (const auto& [width, seen] : sizes) {
        // With a largest size of 40, a smallest of 36 passes and 35 fails.
        EXPECT_GE(seen.smallest, 0.9F * seen.largest) << seen.smallestPage << " at a width of " << width;
    }
}

TEST(TutorialScreens, NoticeAndWelcomePanel) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    // The server goes away before the tutorial is asked for, so the notice comes up in place of
    // the first page.
    game.server->Stop();
    StartTutorial(game);
    game.Shoot("tutorial-unavailable");
    game.Tap("TutorialUnavailable/Ok");

    // Nothing in the game opens this panel.
    SceneObject& root = game.Root().AddChild("Welcome");
    root.Add<Canvas>(500);
    TutorialOverlayPresenter welcome(root);
    welcome.EnsureBuilt();
    for (SceneObject* part : root.Children()) part->SetActive(true);
    game.Shoot("tutorial-welcome");
    // Four taps lead through all steps of the panel, and the last one must close it.
    for (int step = 0; step < 4; ++step) game.Tap("Welcome/tutorial_next");
    EXPECT_FALSE(game.IsShown("Welcome/TutorialPanel"));
}

}  // namespace
}  // namespace vintaro::test
