// The dispatcher's commands: changing screens, games and the language.
#include <utility>

#include "localization/hex_localization.h"
#include "play/game_controller_script.h"
#include "settings/user_conf.h"
#include "shell/dispatcher_script.h"

namespace vintaro {

void DispatcherScript::StartNewGame(NewGameRequest request) {
    DismissEndOfGameUi();
    RequestNewGame(std::move(request));
    ShowScreen(Screen::Play);
}

void DispatcherScript::ShowScreen(Screen screen) {
    if (screen != Screen::Play) DismissEndOfGameUi();
    screens_.Show(screen);
}

void DispatcherScript::DismissEndOfGameUi() {
    gameController_.StopEndOfGameSequence();
}

void DispatcherScript::ApplyLanguage(std::string_view languageCode, PersistSettings persist) {
    UserConf& user = UserConf::Instance();
    const std::string language = GameSettings::NormalizeLanguageCode(languageCode);
    if (language != user.MyGameSettings.LanguageCode || language != HexLocalization::CurrentLanguageCode()) {
        user.MyGameSettings.LanguageCode = language;
        HexLocalization::Initialize(language);
        if (persist == PersistSettings::Yes) user.SaveGameSettings();
    }
    RefreshLocalizedUi();
}

void DispatcherScript::RefreshLocalizedUi() {
    gameController_.RefreshChoiceFieldLabels();
}

}  // namespace vintaro
