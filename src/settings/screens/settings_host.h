// What the settings screen and the language picker need of the application around them. The shell implements it.
#pragma once

#include <string_view>

#include "board/rules/game_mode.h"

namespace vintaro {

class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    virtual GameModeType GameMode() const = 0;

    /// Makes it the language of the live settings and of every screen, without storing the settings.
    virtual void ShowLanguage(std::string_view languageCode) = 0;
    virtual void ApplyVolumes(int musicPercent, int effectsPercent) = 0;
    virtual void StopSfx() = 0;

    /// Hides the settings screen and starts a generated game in player mode.
    virtual void StartNewGeneratedGame() = 0;
    /// Closes the library panel, shows the play screen in place of the others, and only then redraws the key pad, the
    /// play field, the target chip and the menu's buttons from the settings.
    virtual void ReturnToGameFromSettings() = 0;
};

}  // namespace vintaro
