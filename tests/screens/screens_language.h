// How the picture tests of the whole game start in the language of the pictures.
#pragma once

#include "support/game_driver.h"

namespace vintaro::test {

inline GameOptions InScreensLanguage() {
    return {.settings = [](GameSettings& settings) { settings.LanguageCode = ScreensLanguage(); }};
}

}  // namespace vintaro::test
