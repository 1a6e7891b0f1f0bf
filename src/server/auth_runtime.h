// Ties the server services to the rest of the program: their background routines, the user state and the shell.
#pragma once

#include <string>

#include "base/routine.h"

namespace vintaro {

class UserConfHost;

/// What the server services need of the shell.
class ServerHost {
public:
    virtual ~ServerHost() = default;

    /// Switches to the language that sync brought in, without saving the settings.
    virtual void ApplySyncedLanguage(const std::string& languageCode) = 0;
    /// Goes back to the device's own settings and library after a sign-out.
    virtual void ReloadLocalStateAndApplyLanguage() = 0;
    /// The player's name or total score has changed.
    virtual void RefreshLevelInfo() = 0;
    /// Starts reloading the mailbox and the awards.
    virtual void RefreshCompetitionUi() = 0;
};

namespace AuthRuntime {

/// For work that must outlast the screen that asked for it. Lives as long as the Runtime.
vintaro::RoutineHost& RoutineHost();

/// Makes `host` the shell, and sends the saves of `UserConf` through accounts and sync.
void Attach(ServerHost& host);
/// Forgets the shell and stops the background routines.
void Detach();

/// The attached shell; without one, a host that only keeps the user state and the language right.
ServerHost& Host();

/// Accounts and sync as the user state and the migration of older keys see them.
UserConfHost& UserStateHost();

}  // namespace AuthRuntime
}  // namespace vintaro
