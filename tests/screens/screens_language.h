// How the picture tests of the whole game start in the language of the pictures.
#pragma once

#include <string>
#include <string_view>

#include "base/files.h"
#include "base/json.h"
#include "base/resources.h"
#include "support/game_driver.h"

namespace vintaro::test {

inline GameOptions InScreensLanguage() {
    return {.settings = [](GameSettings& settings) { settings.LanguageCode = ScreensLanguage(); }};
}

/// The server's own words under `key`, as it sends them to a game in the language of the pictures.
inline std::string ServerText(std::string_view key) {
    const std::string file = JoinPath(Resources::Folder(), "Server/pages/texts_" + ScreensLanguage() + ".json");
    return Json::Parse(ReadFile(file))[key].Text();
}

}  // namespace vintaro::test
