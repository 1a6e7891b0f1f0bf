// The files of the player's state on the device that cannot be used: the player reads what was set aside and where.
#include <gtest/gtest.h>

#include "base/files.h"
#include "localization/hex_localization.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

constexpr const char* kNotice = "StoredStateNotice/ConfirmText";

std::string PrefsOf(const GameDriver& game) {
    return JoinPath(game.platform.DataFolder(), "prefs.json");
}

// The language is asked again, since it went with the file, and the player reads the rest in the language chosen.
TEST(StoredState, SettingsThatCannotBeReadOrStoredAreToldBeforeTheFirstStartBeginsAgain) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> damage;
        const char* key;
    } cases[] = {
        {"a file cut short", [](const std::string& prefs) { WriteFileAtomically(prefs, R"({"GAME_SETTINGS":"{)"); },
         "stored_state.settings_set_aside"},
        {"a folder in its place",
         [](const std::string& prefs) {
             RemovePath(prefs);
             CreateFolder(JoinPath(prefs, "in the way"));
         },
         "stored_state.settings_unstorable"},
    };
    for (const auto& [what, damage, key] : cases) {
        SCOPED_TRACE(what);
        GameDriver game;
        game.StartPlaying();
        game.Quit();
        const std::string prefs = PrefsOf(game);
        damage(prefs);
        game.Start();
        game.WaitUntilShown("Lang_Deutsch");
        game.Tap("Lang_Deutsch");
        game.WaitUntilShown(kNotice);
        EXPECT_EQ(game.TextOf(kNotice), HexLocalization::Format(key, {{"file", prefs}, {"copy", prefs + ".bad"}}));
        EXPECT_EQ(HexLocalization::CurrentLanguageCode(), "de");
        EXPECT_FALSE(game.IsShown("device_agreement_agree")) << "the notice comes first";

        game.Tap("StoredStateNotice/Ok");
        game.WaitUntilShown("device_agreement_agree");
    }
}

}  // namespace
}  // namespace vintaro::test
