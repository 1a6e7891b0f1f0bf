// Stands in for the shell where the server client and the account screen run without the rest of the game.
#pragma once

#include <string>

#include "localization/hex_localization.h"
#include "server/account/account_host.h"
#include "server/auth_runtime.h"
#include "server/halden_api_config.h"
#include "settings/user_conf.h"

namespace vintaro::test {

class RecordingShell final : public ServerHost, public AccountHost {
public:
    /// Attaches itself to the current Runtime and loads the user state, as the shell does when it wakes.
    void Wake(const std::string& serverUrl) {
        HaldenAPIConfig::SetServerAddress(serverUrl);
        AuthRuntime::Attach(*this);
        UserConf::Instance().LoadGameSettings();
        UserConf::Instance().LoadUserGames();
    }

    void ApplySyncedLanguage(const std::string& languageCode) override { HexLocalization::Initialize(languageCode); }
    void ReloadLocalStateAndApplyLanguage() override { UserConf::Instance().ReloadLocalState(); }
    void RefreshLevelInfo() override {}
    void RefreshCompetitionUi() override {}

    void StopSoundEffects() override {}
    void ShowGameScreen() override { ++returnsToGame; }
    void StartGameForNewPlayer() override { ++newGames; }
    void BeginPlayerChangeRefresh() override { ++awardReloads; }
    void ContinueInitializationForNewLocalUser() override { ++namePrompts; }

    int returnsToGame = 0;
    int newGames = 0;
    int awardReloads = 0;
    int namePrompts = 0;
};

}  // namespace vintaro::test
