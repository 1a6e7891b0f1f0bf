/*
 * Checks the menu above the board: which screens its buttons open, how it folds into a dropdown in
 * portrait, and what its status mark and the player's name show. The tests tap through GameDriver
 * and then ask the dispatcher or the scene what is shown. For the connection they stop the
 * driver's server or script its answers, and wait with RunUntil, since a change is noticed only as
 * the game runs. The connection and user services are reached through static calls, so the state
 * that the menu shows is not held by the menu itself.
 */
#include <gtest/gtest.h>

#include "localization/hex_localization.h"
#include "scene/button.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "server/anonymous_user_service.h"
#include "server/bundled_server_supervisor.h"
#include "server/halden_connectivity_service.h"
#include "support/failing_server.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

using Texts = std::vector<std::string>;

std::string Get(std::string_view key) {
    return HexLocalization::Get(key);
}

TEST(UpperMenu, ItsButtonsOpenTheScreensInBothOrientations) {
    GameDriver game = GameDriver::Playing();
    const std::pair<const char*, Screen> buttons[] = {
        {"MenuButton", Screen::MainMenu},
        {"SettingsButton", Screen::Settings},
        {"LoginProfileButton", Screen::Account},
    };
    for (const PixelSize size : {kLandscape, kPortrait}) {
        game.Resize(size);
        for (const auto& [button, screen] : buttons) {
            game.TapUpperMenu(button);
            EXPECT_TRUE(game.Dispatcher().Screens().IsShown(screen)) << button;
            // In portrait the button was reached through the dropdown, which must close once the
            // button has done its work.
            EXPECT_FALSE(game.IsShown("PortraitMenuDropdown"));
            game.Dispatcher().ShowScreen(Screen::Play);
            game.Step();
        }
        // The game manager is a panel of the library and not a Screen, so it is asked for and
        // closed separately.
        game.TapUpperMenu("GameManagerButton");
        EXPECT_TRUE(game.Dispatcher().Library().IsPanelOpen());
        game.Dispatcher().Library().ClosePanel();
    }
}

TEST(UpperMenu, ThePortraitDropdownClosesWithoutTouchingTheBoard) {
    GameDriver game = GameDriver::Playing(R"({"t":[[4,4,7]],"s":[[4,2,3],[4,3,4]]})");
    const std::optional<CellIndex> focus = game.Focus();
    game.Tap("PortraitMenuToggle");
    // The tap falls on a cell of the board. It may close the dropdown but not also move the focus
    // to that cell.
    game.TapAt(game.PointOfCell({2, 6}));
    EXPECT_FALSE(game.IsShown("MailboxButton"));
    EXPECT_EQ(game.Focus(), focus);

    game.Tap("PortraitMenuToggle");
    // The dropdown is still open when the window turns. In landscape its buttons are reachable
    // without the toggle, and turning back must not find it open again.
    game.Resize(kLandscape);
    EXPECT_TRUE(game.CanReach("MailboxButton"));
    EXPECT_FALSE(game.IsShown("PortraitMenuToggle"));
    game.Resize(kPortrait);
    EXPECT_FALSE(game.IsShown("MailboxButton"));
}

TEST(UpperMenu, FollowsTheConnection) {
    GameDriver game = GameDriver::Playing();
    ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
    EXPECT_TRUE(game.Get<Button>("MailboxButton").IsInteractable());
    game.Tap("GameLogoButton");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), Texts{"VINTARO"});
    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), Texts{"Online"});

    game.server->Stop();
    ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }));
    EXPECT_FALSE(game.Get<Button>("MailboxButton").IsInteractable());
    game.RunFor(4);
    game.Tap("OnlineStatusIcon");
    EXPECT_EQ(game.TextsOf("GameLogoTooltip"), Texts{"Offline"});
}

/// The note of a mark that tries again at a tap: why the server cannot be used, and that the tap tries again.
std::string TapToRetry(std::string_view reason) {
    // The reason is itself a key, and is translated before it goes into the sentence.
    return HexLocalization::Format("connection.tap_to_retry", {{"reason", Get(reason)}});
}

// Each tap of the mark tries again at once.
TEST(UpperMenu, TellsWhyTheServerCannotBeUsedAndTriesAgainAtATap) {
    {
        GameDriver game = GameDriver::Playing();
        bool damaged = true;
        // The flag is captured by reference, so changing it later changes the server's answers at
        // once.
        game.platform.http.script = [&damaged](const HttpRequest& request) {
            return damaged ? DamagedHealth(request) : HttpFate::Forward();
        };
        ASSERT_TRUE(game.RunUntil([] { return HaldenConnectivityService::ReportsDamagedDatabase(); }, 70));
        ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }, 70));
        game.Tap("OnlineStatusIcon");
        EXPECT_EQ(game.TextsOf("GameLogoTooltip"), Texts{TapToRetry("connection.server_damaged")})
            << "another's server";

        damaged = false;
        game.Tap("OnlineStatusIcon");
        // The limit of 1 is what proves that the tap itself asks. The waits above allow 70 for the
        // routine checks, and one of those is not to be counted on here.
        EXPECT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline, 1)) << "asked again at the tap";

        // What the tap sets going may end the trouble while its note stands: the note follows.
        damaged = true;
        ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }, 70));
        damaged = false;
        game.Tap("OnlineStatusIcon");
        ASSERT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline, 1));
        EXPECT_EQ(game.TextsOf("GameLogoTooltip"), Texts{Get("connection.online")});
    }
    {
        // Declared before the driver and therefore destroyed after it. The supervisor works on
        // this very object, as the count of its starts shows.
        FailingServer program(ServerStartFailure::Unknown);
        GameDriver game = GameDriver::Playing();
        game.server->Stop();
        BundledServerSupervisor::Watch(program);
        ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }));
        // One interval lets the supervisor look at the program and find it ended, which gives the
        // note its reason.
        game.RunFor(BundledServerSupervisor::CheckIntervalSeconds);
        game.Tap("OnlineStatusIcon");
        EXPECT_EQ(game.TextsOf("GameLogoTooltip"), Texts{TapToRetry("server_start.stopped")})
            << "its own, that keeps ending";
        // Counted only now, because the first tap may have started the program as well. Just one
        // more start must follow from the second.
        const int starts = program.starts;
        game.Tap("OnlineStatusIcon");
        EXPECT_EQ(program.starts, starts + 1) << "started again at the tap";
    }
}

TEST(UpperMenu, DrawsThePlayersNameLiterally) {
    GameDriver game = GameDriver::Playing();
    AnonymousUserService::ApplyRegistration("<size=900>x", "<size=900>x#0001");
    // The registration went straight to the service, so the event is what makes the menu read the
    // name again.
    game.Dispatcher().Events().LevelInfoChanged.Fire();
    game.Step();

    const Label& name = game.Get<Label>("UserInfo");
    EXPECT_EQ(name.Text(), "<size=900>x#0001");
    EXPECT_TRUE(name.Style().italic);
    EXPECT_TRUE(name.Fits());
    // If the tag were taken as markup, only "x#0001" would be drawn, and the whole name would be
    // no wider than that.
    EXPECT_GT(name.WidthOf(name.Text()), 2 * name.WidthOf("x#0001"));
}

}  // namespace
}  // namespace vintaro::test
