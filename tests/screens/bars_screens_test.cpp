/*
 * Each test brings the playing or editing game into one state, such as offline, a failed server or
 * a delayed sync, and takes pictures of its bars there. A state is reached by stopping the
 * driver's server, by handing the supervisor a failing program, or by a script that answers chosen
 * HTTP requests. The game learns of such changes only as its time runs, so the tests run it for a
 * while or until a condition holds before they shoot.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "screens/screens_language.h"
#include "server/bundled_server_supervisor.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_service.h"
#include "settings/user_conf.h"
#include "support/failing_server.h"
#include "support/game_account.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

/// An open option list closes when the screen turns, so it is opened in each orientation.
void ShootOpened(GameDriver& game, const char* dropdown, const std::string& name) {
    // "bars-list" becomes "bars-list-landscape", then "bars-list-portrait". Escape follows each
    // picture, and the game is left in portrait for the caller.
    for (const auto& [size, suffix] : {std::pair{kLandscape, "-landscape"}, std::pair{kPortrait, "-portrait"}}) {
        game.Resize(size);
        game.Tap(dropdown);
        game.Screenshot(name + suffix);
        game.PressKey(Key::Escape);
    }
}

TEST(BarsScreens, Player) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    game.Tap("PlayerRoot/AllowedNumbersHost");
    game.Tap("OnlineStatusIcon");
    game.Shoot("bars-tooltips");
    game.RunFor(5);
    // The menu toggle belongs to the portrait bars, so there is one picture and its name carries
    // the orientation itself.
    game.Tap("PortraitMenuToggle");
    game.Screenshot("bars-menu-portrait");
}

TEST(BarsScreens, OfflineWithLongCodes) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    // The task is started while the server still runs. Its targets have four digits, one of them
    // with a minus sign, and it brings a message as well.
    game.StartGame(R"({"t":[[4,4,-1234],[4,5,2047]],"s":[[4,2,3]],"r":"16C4","gl":"ring","msg":"Good luck!"})");
    game.server->Stop();
    ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }));
    game.Tap("PlayerRoot/RepresentationZone");
    game.Shoot("bars-offline");
}

TEST(BarsScreens, OwnServerThatCannotStart) {
    // Declared before the game, so it is destroyed after it and outlasts the game that it is
    // watched beside.
    FailingServer program(ServerStartFailure::DiskFull);
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    game.server->Stop();
    BundledServerSupervisor::Watch(program);
    ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }));
    game.Tap("OnlineStatusIcon");
    game.Shoot("bars-server-cannot-start");
}

TEST(BarsScreens, OwnServerThatEnded) {
    FailingServer program(ServerStartFailure::Unknown);
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    game.server->Stop();
    BundledServerSupervisor::Watch(program);
    // Being offline would not prove that the failure has a text yet, so the wait is for the
    // supervisor's text key.
    ASSERT_TRUE(game.RunUntil([] { return !BundledServerSupervisor::FailureTextKey().empty(); }));
    game.Tap("OnlineStatusIcon");
    game.Shoot("bars-server-stopped");
}

TEST(BarsScreens, ServerWhoseDatabaseIsDamaged) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    // The server is not stopped here: the scripted answers alone have to take the game offline.
    game.platform.http.script = DamagedHealth;
    ASSERT_TRUE(game.RunUntil([] { return !HaldenConnectivityService::IsOnline(); }, 70));
    game.Tap("OnlineStatusIcon");
    game.Shoot("bars-server-damaged");
}

TEST(BarsScreens, ServerOutOfRoom) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    SignInToNewAccount(game);
    // The disk fills up only after the account exists, so signing in still meets a server with
    // room.
    game.server->SetFreeDisk(0);
    UserConf::Instance().MyUserGames.Save("Vintaro/waits", "{}");
    UserConf::Instance().SaveUserGames();
    // A changed library is synced after the debounce time; one second more lets that attempt take
    // place.
    game.RunFor(UserSyncService::DebounceSeconds + 1);
    game.Tap("OnlineStatusIcon");
    game.Shoot("bars-server-out-of-room");
}

TEST(BarsScreens, SyncThatWaitsForABusyServer) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    SignInToNewAccount(game);
    // Only the sync is answered with 503. Other requests still reach the running server, so the
    // game is not simply offline.
    game.platform.http.script = [](const HttpRequest& request) {
        return Contains(request.url, "/users/me/sync") ? HttpFate::Answer(503) : HttpFate::Forward();
    };
    UserConf::Instance().MyUserGames.Save("Vintaro/waits", "{}");
    UserConf::Instance().SaveUserGames();
    game.RunFor(UserSyncService::DebounceSeconds + 1);
    game.Tap("OnlineStatusIcon");
    game.Shoot("bars-sync-waiting");
}

TEST(BarsScreens, SessionThatWaitsForTheServer) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    SignInToNewAccount(game);
    game.Quit();
    // The script is set between quitting and starting again, so that the restarted game meets the
    // 503 on its first refresh of the session.
    game.platform.http.script = [](const HttpRequest& request) {
        return Contains(request.url, "/auth/refresh") ? HttpFate::Answer(503) : HttpFate::Forward();
    };
    game.StartPlaying();
    game.RunFor(5);
    game.Tap("OnlineStatusIcon");
    game.Shoot("bars-session-waiting");
}

TEST(BarsScreens, ListPlay) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    // The starting cells hold 3 and 4, and the targets continue the column: 3+4=7, 4+7=11,
    // 7+11=18, 11+18=29.
    Game task = Game::FromJson(R"({"t":[[4,4,7],[4,5,11],[4,6,18],[4,7,29]],"s":[[4,2,3],[4,3,4]]})");
    task.msg = "Every number here is the sum of the two before it. Follow the column up to the last target!";
    const auto list = GameList::CreateFromGames(std::vector<Game>(8, task), ServerText("list.first-steps.name"));
    game.Dispatcher().Library().ListPlay().Begin(list.value(), std::nullopt);
    game.WaitForBoard();
    // 7 is the first of the four targets, so the list is shown with a task begun but not finished.
    game.Enter({4, 4}, "7");
    game.RunFor(3);
    ShootOpened(game, "ProgressDropdown", "bars-list");
}

TEST(BarsScreens, Editor) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Ring, InScreensLanguage());
    game.Choose("GameListDropdown", 1);
    ShootOpened(game, "AppModeDropdown", "bars-editor-kinds");

    game.RunFor(3);
    game.Choose("CreatorTargetingModeDropdown", 2);
    ShootOpened(game, "RepresentationDropdown", "bars-editor-notations");

    game.Enter("CreatorTargetValuesInput", "12,30,144");
    game.Enter("MessageInput", "Mind the diagonals");
    game.Shoot("bars-editor-filled");
    // Removal comes last, because the picture before it needs the filled form.
    game.Tap("GameListRemove");
    game.Shoot("bars-editor-remove");
}

TEST(BarsScreens, EditorNumberSetThatTheBoardDoesNotFit) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex, InScreensLanguage());
    // The refusal needs a number on the board that the newly chosen set does not fit, so 7 is
    // entered before the set is changed.
    game.Enter({4, 4}, "7");
    game.Tap("EditorRoot/AllowedNumbersHost");
    game.Choose("KindDropdown", 1);
    game.Tap("NumberSetConfigurator_v3/Apply");
    game.Shoot("bars-editor-number-set-refused");
}

}  // namespace
}  // namespace vintaro::test
