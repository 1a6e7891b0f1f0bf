// The settings screen in a scene of its own, with a host that notes what the application is asked to do.
#pragma once

#include "localization/hex_localization.h"
#include "settings/screens/settings_controller_script.h"
#include "support/scene_driver.h"

namespace vintaro::test {

class SettingsScene final : public SceneDriver, public SettingsHost {
public:
    // Stored settings are loaded before the language is set, because loading afterwards could
    // replace the language the test asked for.
    explicit SettingsScene(std::string_view language = "en") {
        UserConf::Instance().LoadGameSettings();
        ShowLanguage(language);
        screen.Add<SettingsControllerScript>(*this);
    }

    void Open() {
        screen.SetActive(true);
        Step(2);
    }

    GameModeType GameMode() const override { return mode; }
    void ShowLanguage(std::string_view languageCode) override {
        settings.LanguageCode = languageCode;
        HexLocalization::Initialize(languageCode);
    }
    void ApplyVolumes(int musicPercent, int /*effectsPercent*/) override { musicVolume = musicPercent; }
    void StopSfx() override {}
    // Hides the screen just as ReturnToGameFromSettings does, so newGames is what tells the two
    // ways out apart.
    void StartNewGeneratedGame() override {
        ++newGames;
        screen.SetActive(false);
    }
    void ReturnToGameFromSettings() override { screen.SetActive(false); }

    // Refers to the shared settings rather than a copy, so tests see at once what the screen
    // changes.
    GameSettings& settings = GameSettings::Standard();
    // Starts inactive; Open activates it and runs two steps.
    SceneObject& screen = Root().AddChild("SettingsController", Active::No);
    GameModeType mode = GameModeType::Vozerirov;
    int musicVolume = 100;
    int newGames = 0;
};

}  // namespace vintaro::test
