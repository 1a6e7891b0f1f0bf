// What the account routes keep from one request to the next: how passwords are hashed, and who failed at them.
#pragma once

#include <string>

#include "localserver/accounts/login_attempts.h"
#include "localserver/accounts/passwords.h"
#include "localserver/players/players.h"

namespace vintaro::localserver {

/// Owned by the server, handed to the routes as they are added. Safe across threads.
struct AccountGuards {
    const Passwords& passwords;
    LoginAttempts& attempts;
};

/// What logins and password changes of the account count their attempts against, together.
inline std::string AttemptSubject(PlayerId account) {
    return "account " + std::to_string(account);
}

}  // namespace vintaro::localserver
