// Remembers the player's choice to stay logged in. No login or password is ever written; those that an older version
// wrote are only read and deleted.
#pragma once

#include <optional>
#include <string>

namespace vintaro::StayLoggedInStorage {

struct Credentials {
    std::string login;
    std::string password;
};

bool IsEnabled();
void Save();
void Clear();

/// The login and password that an older version left in the preferences. They stay until the server has judged them:
/// a busy server or none must not cost the player their login. Those that could never be sent are deleted here.
std::optional<Credentials> TryLoad();
/// Deletes them, once the server has taken them (the session's tokens stand in for them) or refused them.
void ForgetOldLogin();

}  // namespace vintaro::StayLoggedInStorage
