/*
 * Signs a player in through the account screen's own controls, and cuts the game off by replacing
 * the platform's HTTP script. The login needs a reachable server that knows the account, so
 * SignInToNewAccount creates it and goes online first.
 */
#include "support/game_account.h"

#include "scene/toggle.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_session.h"
#include "support/game_driver.h"

namespace vintaro::test {

void SignInToNewAccount(GameDriver& game) {
    game.server->CreateAccount("ann");
    GoOnline(game);
    LogInByTaps(game, "ann");
}

void LogInByTaps(GameDriver& game, std::string_view login) {
    game.Dispatcher().ShowScreen(Screen::Account);
    game.Enter("auth_field_login", login);
    game.Enter("auth_field_password", TestServer::kPassword);
    // A tap flips the toggle, so one that is already on must be left alone.
    if (Toggle& stay = game.Get<Toggle>("StayLoggedInToggle"); !stay.IsOn()) game.Tap(stay);
    game.Tap("LoginForm/auth_login");
    game.RunFor(1);
    if (UserSyncSession::Current() == nullptr) throw DriverError("The login failed");
    game.Dispatcher().ShowScreen(Screen::Play);
    game.WaitForBoard();
}

void GoOffline(GameDriver& game) {
    game.platform.http.script = [](const HttpRequest&) { return HttpFate::Fail(); };
}

void GoOnline(GameDriver& game) {
    game.platform.http.script = nullptr;
    if (!game.RunUntil(HaldenConnectivityService::IsOnline)) throw DriverError("The game did not come online");
}

}  // namespace vintaro::test
