/*
 * Passes what the server services and the account screen ask for on to the dispatcher, either as a
 * direct call or by firing one of its events. The object keeps no state but the reference to the
 * dispatcher. It is attached to AuthRuntime from construction to destruction.
 */
#include "shell/hosts/shell_server_host.h"

#include "play/game_audio_controller.h"
#include "shell/dispatcher_script.h"
#include "shell/startup/startup_flow_controller.h"

namespace vintaro {

ShellServerHost::ShellServerHost(DispatcherScript& dispatcher) : dispatcher_(dispatcher) {
    // Hands out a reference to this very object, so the destructor has to detach it again before
    // the object is gone.
    AuthRuntime::Attach(*this);
}

ShellServerHost::~ShellServerHost() {
    AuthRuntime::Detach();
}

void ShellServerHost::ApplySyncedLanguage(const std::string& languageCode) {
    // The language is applied with PersistSettings::No, as ShellSettingsHost does when it shows
    // one.
    dispatcher_.ApplyLanguage(languageCode, PersistSettings::No);
}

void ShellServerHost::ReloadLocalStateAndApplyLanguage() {
    dispatcher_.ReloadLocalStateAndApplyLanguage();
}

void ShellServerHost::RefreshLevelInfo() {
    dispatcher_.Events().LevelInfoChanged.Fire();
}

void ShellServerHost::RefreshCompetitionUi() {
    dispatcher_.Events().CompetitionUiOutdated.Fire();
}

void ShellServerHost::StopSoundEffects() {
    dispatcher_.Audio().StopSfx();
}

void ShellServerHost::ShowGameScreen() {
    dispatcher_.ShowScreen(Screen::Play);
}

void ShellServerHost::StartGameForNewPlayer() {
    dispatcher_.StartNewGame();
}

void ShellServerHost::BeginPlayerChangeRefresh() {
    dispatcher_.Events().PlayerChanged.Fire();
}

void ShellServerHost::ContinueInitializationForNewLocalUser() {
    dispatcher_.Startup().ContinueInitializationForNewLocalUser();
}

}  // namespace vintaro
