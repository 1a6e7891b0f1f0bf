// The settings screen inside the whole game.
#include <algorithm>

#include <gtest/gtest.h>

#include "localization/hex_localization.h"
#include "scene/control.h"
#include "settings/user_conf.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kPuzzle = R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})";
constexpr CellIndex kFirstStep{4, 4};

class SettingsFlow : public testing::Test {
protected:
    // The member game is already at the puzzle when this body runs. The 7 typed here marks the
    // board, so IsBackAtThePuzzle can tell it from a new one.
    SettingsFlow() { game.Enter(kFirstStep, "7"); }

    void Open() {
        game.TapUpperMenu("SettingsButton");
        game.Step();
    }

    // Tabs at most 30 times, so a control out of the keyboard's reach fails here instead of
    // looping for good. The failed assertion leaves only this helper; the calling test runs on.
    void TabTo(const char* control) {
        for (int i = 0; i < 30 && !game.Get<Control>(control).IsSelected(); ++i) game.PressKey(Key::Tab);
        ASSERT_TRUE(game.Get<Control>(control).IsSelected()) << control;
    }

    void PressKeys(std::initializer_list<Key> keys) {
        for (const Key key : keys) game.PressKey(key);
    }

    bool IsBackAtThePuzzle() const { return game.Dispatcher().IsPlayScreenShown() && game.TextAt(kFirstStep) == "7"; }
    static std::string Live() { return UserConf::Instance().GetGameSettingsJson(); }

    // Looks from the newest sound back for a loop that still plays, since music that was replaced
    // stays in the list as stopped. No such loop gives 0, the same as muted music.
    float MusicVolume() const {
        const auto& sounds = game.platform.audio.sounds;
        const auto music = std::find_if(sounds.rbegin(), sounds.rend(), [](const auto& sound) {
            return sound.playback == Playback::Loop && !sound.stopped;
        });
        return music != sounds.rend() ? music->volume : 0;
    }

    GameDriver game = GameDriver::Playing(kPuzzle);
};

TEST_F(SettingsFlow, ChoicesMadeByMouseShapeTheNextGameAndSurviveARestart) {
    Open();
    game.Choose("LanguageDropdown", "Deutsch");
    game.Tap("BackgroundMusicVolumeSlider");
    game.Choose("GameLevelDropdown", "3");
    game.Tap("GameLogicHexButton");
    game.Tap("GameLogicRingButton");
    game.Tap("NumberSetButton");
    game.Choose("KindDropdown", 1);
    game.Choose("Param1Dropdown", "Z7");
    game.Tap("Apply");
    game.Tap("SaveButton");
    game.WaitForBoard();
    EXPECT_EQ(game.Logic().CurrentGame().LogicKind(), GameLogicKind::Tet);
    // Z7 holds the residues 0 to 6, so 7 is the first value outside it.
    EXPECT_FALSE(game.Logic().Numbers().IsAllowedCellValue(7));
    const std::string chosen = Live();
    EXPECT_EQ(MusicVolume(), 0.5F);

    game.Restart();
    EXPECT_EQ(Live(), chosen);
    EXPECT_EQ(game.Settings().CurrentGameLevel, 3);
    EXPECT_EQ(HexLocalization::CurrentLanguageCode(), "de");
    EXPECT_EQ(MusicVolume(), 0.5F);
    EXPECT_EQ(game.Logic().CurrentGame().LogicKind(), GameLogicKind::Tet);
}

TEST_F(SettingsFlow, TheKeyboardWorksSlidersDropdownsAndFields) {
    Open();
    TabTo("BackgroundMusicVolumeSlider");
    // One percent a key: 100, 99, 98, 97 and back to 98, which is what the restart must find.
    PressKeys({Key::Left, Key::Left, Key::Left, Key::Right});
    TabTo("GameLevelDropdown");
    PressKeys({Key::Return, Key::Down, Key::Escape});  // Closes only the list.
    // Takes the entry one below the current one, level 2. The step that Escape dropped must not
    // count towards it.
    PressKeys({Key::Return, Key::Down, Key::Return});
    TabTo("MaxTargetValueInput");
    game.Type("250");
    TabTo("SaveButton");
    game.PressKey(Key::Return);
    EXPECT_TRUE(game.Dispatcher().IsPlayScreenShown());

    game.Restart();
    EXPECT_EQ(game.Settings().BackgroundMusicVolumePercent, 98);
    EXPECT_EQ(game.Settings().CurrentGameLevel, 2);
    EXPECT_EQ(game.Settings().MaxTargetValue, 250);
}

TEST_F(SettingsFlow, EscapeOrQuittingTakesEverythingBackAndOnlyNewRulesCostThePuzzle) {
    const std::string before = Live();
    Open();
    game.Choose("LanguageDropdown", "Русский");
    game.Tap("BackgroundMusicVolumeSlider");
    game.Enter("MaxSourceValueInput", "9");
    // Takes back the language and the volume, which apply while the screen is open, along with the
    // number typed.
    game.PressKey(Key::Escape);
    EXPECT_TRUE(IsBackAtThePuzzle());
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(HexLocalization::CurrentLanguageCode(), "en");
    EXPECT_EQ(MusicVolume(), 1);

    Open();
    // The share format is no rule of the game, so saving it changes the settings and still keeps
    // the 7 on the board.
    game.Choose("ShareFormatDropdown", 1);
    game.Tap("SaveButton");
    EXPECT_TRUE(IsBackAtThePuzzle());
    const std::string saved = Live();
    EXPECT_NE(saved, before);

    Open();
    game.Choose("LanguageDropdown", "Deutsch");
    game.Enter("MaxSourceValueInput", "9");
    // Ends the game with the screen open and nothing saved, so the next start must find the
    // settings of the last save.
    game.Restart();
    EXPECT_EQ(Live(), saved);
}

}  // namespace
}  // namespace vintaro::test
