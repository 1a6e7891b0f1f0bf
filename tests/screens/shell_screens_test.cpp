/*
 * Takes pictures of what surrounds the board: the main menu, the startup, notices about stored
 * files, and links that cannot be opened. The state is brought about from outside, by stalled
 * requests, an opened link or an added notice, and where something has to appear first, the test
 * waits for it by name.
 */
#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "exchange/game_share_codec.h"
#include "platform/stored_state_notices.h"
#include "screens/screens_language.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

TEST(ShellScreens, MainMenu) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    game.Dispatcher().ShowScreen(Screen::MainMenu);
    game.Shoot("main-menu");

    game.Tap("B_CreatorPlayer");
    game.WaitForBoard();
    game.Dispatcher().ShowScreen(Screen::MainMenu);
    game.Shoot("main-menu-editor");
}

TEST(ShellScreens, StartupWithoutAnAnswer) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    game.Quit();
    // The game is quit and started again because the script has to be in place before the startup
    // sends its first request. It stays in place to the end of the test, so the link below gets no
    // answer either.
    game.platform.http.script = [](const HttpRequest&) { return HttpFate::Stall(); };
    game.Start();
    // The two startup pictures depend on the clock alone: one is taken after 1.7 and the other
    // after 2.7.
    game.RunFor(1.7);
    game.Shoot("startup-curtain-rising");
    game.RunFor(1);
    game.Shoot("startup-loading");

    game.StartPlaying();
    game.platform.OpenLink("https://example.org/share?gl=first-steps");
    game.WaitUntilShown("RetryOnline");
    game.Shoot("link-waiting-for-server");
}

TEST(ShellScreens, FilesSetAsideOrUnstorable) {
    using StoredStateNotices::Kind;
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    const std::string prefs = "/home/ada/.local/share/vintaro/prefs.json";
    const std::string pending = "/home/ada/.local/share/vintaro/users/7/vintaro/pending_ops.json";
    // A file that was set aside comes with its new path, as prefs.json with prefs.json.bad; one
    // that could not be stored has no second path.
    const std::pair<StoredStateNotices::Notice, const char*> notices[] = {
        {{Kind::SettingsSetAside, prefs, prefs + ".bad"}, "stored-settings-set-aside"},
        {{Kind::SettingsUnstorable, prefs, ""}, "stored-settings-unstorable"},
        {{Kind::UnsentChangesSetAside, pending, pending + ".bad"}, "stored-unsent-set-aside"},
    };
    for (const auto& [notice, picture] : notices) {
        StoredStateNotices::Add(notice);
        game.WaitUntilShown("StoredStateNotice/ConfirmText");
        game.Shoot(picture);
        // The notice is closed before the next one is added, so that the text waited for is that
        // of the new notice.
        game.Tap("StoredStateNotice/Ok");
    }
}

TEST(ShellScreens, ALinkToAGameThatDoesNotFitOnTheBoard) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    // The cell at 40, 60 lies far away from those at 4, 4 and 4, 5, which makes this game too
    // large for the board.
    game.platform.OpenLink(GameShareCodec::BuildShareUrl(ApplicationSettings::GameWebGlShareBaseUrl(),
                                                         R"({"t":[[40,60,7]],"s":[[4,4,3],[4,5,4]],"gl":"tet"})"));
    game.WaitUntilShown("LinkRefusal");
    game.Shoot("link-off-board");
}

}  // namespace
}  // namespace vintaro::test
