// Signs a GameDriver's player in, and cuts the game off from its server.
#pragma once

#include <string_view>

namespace vintaro::test {

class GameDriver;

/// Creates the account "ann" and logs in to it by taps, staying logged in. Ends on the play screen.
void SignInToNewAccount(GameDriver& game);
/// Logs in to an account that exists, by taps on the account screen, staying logged in. Ends on the play screen.
void LogInByTaps(GameDriver& game, std::string_view login);

/// While offline, every request fails without reaching the server.
void GoOffline(GameDriver& game);
/// Waits until the game has noticed.
void GoOnline(GameDriver& game);

}  // namespace vintaro::test
