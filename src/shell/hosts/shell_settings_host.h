// The shell as the settings screen and the language picker see it.
#pragma once

#include "settings/screens/settings_host.h"

namespace vintaro {

class DispatcherScript;

class ShellSettingsHost final : public SettingsHost {
public:
    explicit ShellSettingsHost(DispatcherScript& dispatcher) : dispatcher_(dispatcher) {}

    GameModeType GameMode() const override;
    void ShowLanguage(std::string_view languageCode) override;
    void ApplyVolumes(int musicPercent, int effectsPercent) override;
    void StopSfx() override;
    void StartNewGeneratedGame() override;
    void ReturnToGameFromSettings() override;

private:
    DispatcherScript& dispatcher_;
};

}  // namespace vintaro
