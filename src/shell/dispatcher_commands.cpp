// The dispatcher's commands: changing screens, games and the language.
#include <utility>

#include "library/panel/user_games_tree_panel_controller.h"
#include "localization/hex_localization.h"
#include "play/game_audio_controller.h"
#include "play/game_controller_script.h"
#include "settings/user_conf.h"
#include "shell/dispatcher_script.h"
#include "tutorial/tutorial_session_controller.h"
#include "ui/theme/tarvo_ui_style_provider.h"

namespace vintaro {

void DispatcherScript::StartNewGame(NewGameRequest request) {
    // ShowScreen ends the end-of-game display only on the way to screens other than play, so this
    // path has to do it itself.
    DismissEndOfGameUi();
    RequestNewGame(std::move(request));
    // The board is built by the next Tick that finds both the request and the play screen, not
    // here.
    ShowScreen(Screen::Play);
}

void DispatcherScript::ShowScreen(Screen screen) {
    if (screen == Screen::Play) {
        libraryHost_.ClosePanel();
    } else {
        DismissEndOfGameUi();
    }
    screens_.Show(screen);
}

void DispatcherScript::DismissEndOfGameUi() {
    gameController_.StopEndOfGameSequence();
}

void DispatcherScript::AbortTutorialSession() {
    if (TutorialSession().IsActive()) TutorialSession().Stop();
}

void DispatcherScript::ApplyLanguage(std::string_view languageCode, PersistSettings persist) {
    UserConf& user = UserConf::Instance();
    const std::string language = GameSettings::NormalizeLanguageCode(languageCode);
    // Both are compared, since they can differ: after a reload the setting may already say "de"
    // while the texts in memory are still "en". The setting alone would then show no change, and
    // the old texts would stay.
    if (language != user.MyGameSettings.LanguageCode || language != HexLocalization::CurrentLanguageCode()) {
        user.MyGameSettings.LanguageCode = language;
        HexLocalization::Initialize(language);
        if (persist == PersistSettings::Yes) user.SaveGameSettings();
    }
    // Runs even if the language is the same as before, so the labels are fresh after every call.
    RefreshLocalizedUi();
}

// Words only: whatever the player has open stays, with what was typed, since a reconnect runs this too.
void DispatcherScript::RefreshLocalizedUi() {
    gameController_.RefreshChoiceFieldLabels();
    events_.ListStatusChanged.Fire();
    events_.LevelInfoChanged.Fire();
}

void DispatcherScript::ReloadLocalStateAndApplyLanguage() {
    // Held as a reference, since it is read again after the reload below and must then give the
    // reloaded values.
    const GameSettings& settings = UserConf::Instance().MyGameSettings;
    // The library is another one now, and a question or form of the panel would act on its paths.
    if (UserGamesTreePanelController* panel = libraryHost_.Panel()) panel->HideQuestions();
    UserConf::Instance().ReloadLocalState();
    ShowReplacedUserState();
    TarvoUiStyleProvider::ApplyFromGameSettings(settings.MinimalYXRatioPercent);
    TarvoUiStyleProvider::ApplyAndRefresh();
    // Not saved, as the language has just come from the stored state.
    ApplyLanguage(settings.LanguageCode, PersistSettings::No);
}

void DispatcherScript::ShowReplacedUserState() {
    const GameSettings& settings = UserConf::Instance().MyGameSettings;
    audio_.ApplyVolumes(settings.BackgroundMusicVolumePercent, settings.SoundEffectsVolumePercent);
    if (UserGamesTreePanelController* panel = libraryHost_.Panel()) panel->RefreshTreeIfOpen();
    events_.LevelInfoChanged.Fire();
}

}  // namespace vintaro
