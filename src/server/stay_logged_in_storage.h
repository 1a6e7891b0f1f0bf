// Remembers the player's choice to stay logged in. No login or password is ever written.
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

/// The login and password that an older version left in the preferences. Reading deletes them.
std::optional<Credentials> TryLoad();

}  // namespace vintaro::StayLoggedInStorage
