#include <gtest/gtest.h>

#include "scene/canvas.h"
#include "screens/screens_language.h"
#include "support/game_tutorial.h"
#include "tutorial/screen/tutorial_overlay_presenter.h"

namespace vintaro::test {
namespace {

void ExpectNothingCoversTheCellsInUse(GameDriver& game) {
    for (const char* name : {"TutorialTextBar", "TutorialTextBarBottom", "BackwardsButton", "ForwardsButton"}) {
        if (!game.IsShown(name)) continue;
        for (const HexaScript& cell : game.Controller().PlayFieldScript().Cells()) {
            if (cell.MyState == HexaState::Disabled) continue;
            EXPECT_FALSE(game.Find(name).Rect().Contains(game.PointOfCell(cell.Index()))) << name;
        }
    }
}

TEST(TutorialScreens, EveryPageOfTheFirstLesson) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    StartTutorial(game);
    int page = 0;
    PlayFirstLesson(game, [&] {
        const std::string name = fmt::format("tutorial-{:02}", ++page);
        SCOPED_TRACE(name);
        game.Shoot(name);
        for (const PixelSize size : {kLandscape, kPortrait}) {
            game.Resize(size);
            ExpectNothingCoversTheCellsInUse(game);
        }
    });
}

TEST(TutorialScreens, NoticeAndWelcomePanel) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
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
    for (int step = 0; step < 4; ++step) game.Tap("Welcome/tutorial_next");
    EXPECT_FALSE(game.IsShown("Welcome/TutorialPanel"));
}

}  // namespace
}  // namespace vintaro::test
