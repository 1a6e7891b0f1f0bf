/*
 * Carries the wishes of the settings screen to the dispatcher, the audio controller and the game
 * controller. It holds no settings itself: the values live in GameSettings::Standard(), and the
 * play screen is refreshed from them on the way back.
 */
#include "shell/hosts/shell_settings_host.h"

#include "play/game_audio_controller.h"
#include "play/game_controller_script.h"
#include "settings/game_settings.h"
#include "shell/dispatcher_script.h"

namespace vintaro {

GameModeType ShellSettingsHost::GameMode() const {
    return dispatcher_.GameMode();
}

void ShellSettingsHost::ShowLanguage(std::string_view languageCode) {
    dispatcher_.ApplyLanguage(languageCode, PersistSettings::No);
}

void ShellSettingsHost::ApplyVolumes(int musicPercent, int effectsPercent) {
    dispatcher_.Audio().ApplyVolumes(musicPercent, effectsPercent);
}

void ShellSettingsHost::StopSfx() {
    dispatcher_.Audio().StopSfx();
}

void ShellSettingsHost::StartNewGeneratedGame() {
    dispatcher_.StartNewGame();
    dispatcher_.Events().CompetitionUiOutdated.Fire();
}

void ShellSettingsHost::ReturnToGameFromSettings() {
    // The level defaults come first, because the choice field and the play field are both
    // refreshed from the settings further down.
    GameSettings::Standard().ApplyLevelDefaults();
    dispatcher_.ShowScreen(Screen::Play);
    dispatcher_.GameController().RefreshChoiceFieldFromSettings();
    dispatcher_.GameController().RefreshPlayFieldFromSettings();
    dispatcher_.Events().LevelInfoChanged.Fire();
}

}  // namespace vintaro
