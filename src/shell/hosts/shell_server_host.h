// The shell as the server services and the account screen see it. The services are attached to it while it exists.
#pragma once

#include "server/account/account_host.h"
#include "server/auth_runtime.h"

namespace vintaro {

class DispatcherScript;

class ShellServerHost final : public ServerHost, public AccountHost {
public:
    explicit ShellServerHost(DispatcherScript& dispatcher);
    ShellServerHost(const ShellServerHost&) = delete;
    ShellServerHost& operator=(const ShellServerHost&) = delete;
    ~ShellServerHost() override;

    void ApplySyncedLanguage(const std::string& languageCode) override;
    void ReloadLocalStateAndApplyLanguage() override;
    void RefreshLevelInfo() override;
    void RefreshCompetitionUi() override;

    void StopSoundEffects() override;
    void ShowGameScreen() override;
    void StartGameForNewPlayer() override;
    void BeginPlayerChangeRefresh() override;
    void ContinueInitializationForNewLocalUser() override;

private:
    DispatcherScript& dispatcher_;
};

}  // namespace vintaro
