/*
 * Drives the settings screen, its number set dialog and the language picker through taps, typing
 * and keys. Changes go to the live settings while the screen is open and reach the preferences on
 * Save; hiding the screen by another way puts the live values back. Tests therefore compare three
 * things: the text on the controls, the live settings and the stored JSON. Saving hides the screen
 * as well, so a test that goes on must call Open again.
 */
#include <gmock/gmock.h>

#include "base/json.h"
#include "platform/preferences.h"
#include "scene/button.h"
#include "scene/dropdown.h"
#include "settings/first_run_language_service.h"
#include "settings/screens/language_selection_overlay_presenter.h"
#include "settings/settings_scene.h"
#include "support/scene_words.h"

namespace vintaro::test {
namespace {

using testing::ElementsAre;

class SettingsScreen : public testing::Test {
protected:
    SettingsScreen() { scene.Open(); }

    bool IsEnabled(const char* control) const { return scene.Get<Control>(control).IsInteractable(); }
    // Gives an empty object while nothing has been saved, which lets a test prove that no write
    // took place.
    static Json Stored() { return Json::Parse(Device::Prefs().GetString("GAME_SETTINGS", "{}")); }
    GameSettingsPrefs Live() const { return GameSettingsPrefs::FromGameSettings(settings); }

    // Stops after 30 presses so that an unreachable control fails instead of looping forever. The
    // ASSERT leaves only this helper, and the calling test carries on.
    void TabTo(const char* control) {
        for (int i = 0; i < 30 && !scene.Get<Control>(control).IsSelected(); ++i) scene.PressKey(Key::Tab);
        ASSERT_TRUE(scene.Get<Control>(control).IsSelected()) << control;
    }

    // The kind goes first because it decides the parameters on offer: N belongs to Integers, P4 to
    // Permutations.
    void ChooseNumberSet(const char* kind, const char* parameter) {
        scene.Tap("NumberSetButton");
        scene.Choose("KindDropdown", kind);
        scene.Choose("Param1Dropdown", parameter);
        scene.Tap("Apply");
    }

    SettingsScene scene;
    GameSettings& settings = scene.settings;
    // Must stay below settings, which Live reads. Members are initialised before the constructor
    // body opens the screen, so this holds the state from before opening.
    const GameSettingsPrefs defaults = Live();
};

TEST_F(SettingsScreen, EveryControlReachesTheStoredRecord) {
    scene.Tap("BackgroundMusicVolumeSlider");
    scene.Choose("GameLevelDropdown", "10");
    // Chosen before the notation, since the number set decides which notations are offered.
    ChooseNumberSet("Integers", "N");
    scene.Tap("GameLogicTetButton");
    scene.Choose("NumberRepresentationDropdown", "Hexadecimal");
    scene.Choose("HighlightDisabledCellsDropdown", "Yes");
    scene.Choose("RequireTargetNumberDropdown", "Value only");
    scene.Choose("BaselessCellsDropdown", "Allow");
    scene.Choose("ContradictingCellsDropdown", "Lock");
    scene.Choose("ShareFormatDropdown", "Link");
    scene.Enter("MinSourceValueInput", "-2");
    scene.Enter("MaxSourceValueInput", "12");
    scene.Enter("MinTargetValueInput", "20");
    scene.Enter("MaxTargetValueInput", "200");
    EXPECT_TRUE(Stored().Members().empty());
    scene.Tap("SaveButton");

    // Switching Tet off leaves mask 1 + 4 = 5, "Yes" for highlighting is stored as 0, and "Value
    // only" as 2. The tap on the music slider gave 50.
    EXPECT_EQ(Stored().Dump(),
              R"({"MinSourceValue":-2,"MaxSourceValue":12,"NumberSignMode":2,"NumberSetCode":"N","GameLogicMask":5,)"
              R"("NumberRepresentation":9,"HighlightDisabledCells":0,"BaselessCellTreatment":0,)"
              R"("ContradictingCellTreatment":0,"TargetNumberDisplay":0,"RequireTargetNumber":2,"MinTargetValue":20,)"
              R"("MaxTargetValue":200,"CurrentGameLevel":10,"LanguageCode":"en","UiStyleCode":"classic",)"
              R"("ShareFormat":1,"BackgroundMusicVolumePercent":50,"SoundEffectsVolumePercent":100,)"
              R"("NonNegativeNumbersOnly":false})");
    EXPECT_EQ(Live().ToJson().Dump(), Stored().Dump());
    EXPECT_EQ(scene.newGames, 1);
}

TEST_F(SettingsScreen, TheGameStaysAfterACosmeticChangeAndInTheEditor) {
    scene.Choose("ShareFormatDropdown", "Link");
    scene.Tap("SaveButton");
    EXPECT_FALSE(scene.screen.IsActive());

    // In this mode even a new level, which otherwise calls for a new game, is saved without
    // starting one.
    scene.mode = GameModeType::Dorivovada;
    scene.Open();
    scene.Choose("GameLevelDropdown", "4");
    scene.Tap("SaveButton");
    EXPECT_EQ(Stored()["CurrentGameLevel"].AsInt(), 4);
    EXPECT_EQ(scene.newGames, 0);
}

// Both settings are previewed through the host while still unsaved, so hiding the screen has to
// undo the host's language and volume as well as the live values.
TEST_F(SettingsScreen, LanguageAndVolumeApplyAtOnceAndGoBackWhenTheScreenIsHidden) {
    scene.Choose("LanguageDropdown", "Deutsch");
    scene.Tap("BackgroundMusicVolumeSlider");
    EXPECT_EQ(scene.TextOf("Title"), "Einstellungen");
    EXPECT_EQ(scene.TextOf("BaselessCellsDropdown"), "Sperren");
    EXPECT_EQ(scene.TextOf("BackgroundMusicVolumeValue"), "50\u00a0%");
    EXPECT_EQ(scene.musicVolume, 50);

    scene.screen.SetActive(false);
    EXPECT_EQ(Live(), defaults);
    EXPECT_EQ(HexLocalization::CurrentLanguageCode(), "en");
    EXPECT_EQ(scene.musicVolume, 100);
}

TEST_F(SettingsScreen, SaveIsOfferedOnlyWhileSomethingDiffers) {
    EXPECT_FALSE(IsEnabled("SaveButton"));
    scene.Choose("GameLevelDropdown", "2");
    EXPECT_TRUE(IsEnabled("SaveButton"));
    scene.Choose("GameLevelDropdown", "1");
    EXPECT_FALSE(IsEnabled("SaveButton"));

    // 8 differs from the stored 7. The other two texts are too large for an int and not yet a
    // number, so they do not count as a change, and Return puts 7 back in the field.
    for (const auto& [text, differs] : {std::pair{"8", true}, {"7", false}, {"99999999999", false}, {"-", false}}) {
        scene.Enter("MaxSourceValueInput", text);
        EXPECT_EQ(IsEnabled("SaveButton"), differs) << text;
        scene.PressKey(Key::Return);
    }
    EXPECT_EQ(scene.TextOf("MaxSourceValueInput"), "7");
}

// Typed text becomes the live value on Return. Escape comes before that here, so 9 must not slip
// in while the screen closes.
TEST_F(SettingsScreen, LeavingInTheMiddleOfTypingChangesNothing) {
    scene.Enter("MaxSourceValueInput", "9");
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(scene.screen.IsActive());
    EXPECT_EQ(Live(), defaults);

    // The live value is 9 while the field reads as stored, so nothing seems to need taking back.
    scene.Open();
    scene.Enter("MaxSourceValueInput", "9");
    scene.PressKey(Key::Return);
    scene.Enter("MaxSourceValueInput", "7");
    scene.screen.SetActive(false);
    EXPECT_EQ(Live(), defaults);
}

TEST_F(SettingsScreen, ResetIsOnlyADraftUntilSaved) {
    scene.Choose("GameLevelDropdown", "4");
    scene.Tap("GameLogicHexButton");
    scene.Tap("SaveButton");

    scene.Open();
    scene.Tap("ResetButton");
    EXPECT_EQ(scene.TextOf("GameLevelDropdown"), "1");
    scene.Tap("CancelButton");
    EXPECT_EQ(settings.CurrentGameLevel, 4);

    scene.Open();
    scene.Tap("ResetButton");
    scene.Tap("SaveButton");
    EXPECT_EQ(Stored()["CurrentGameLevel"].AsInt(), 1);
    // Reset brings the level back to 1 but leaves the enabled kinds alone: with Hex switched off
    // earlier, the mask is still 2 + 4 = 6.
    EXPECT_EQ(Stored()["GameLogicMask"].AsInt(), 6);
}

TEST_F(SettingsScreen, AFiniteSetDisablesNotationAndRanges) {
    ChooseNumberSet("Permutations", "P4");
    EXPECT_EQ(scene.TextOf("NumberSetButton"), "P4");
    EXPECT_THAT(scene.Get<Dropdown>("NumberRepresentationDropdown").Options(), ElementsAre("Decimal"));
    EXPECT_FALSE(IsEnabled("NumberRepresentationDropdown") || IsEnabled("MinTargetValueInput"));

    // With Hex and Tet off only Ring is left, which has no permutations. The set falls back to Z,
    // and the controls that P4 had disabled become usable again.
    scene.Tap("GameLogicHexButton");
    scene.Tap("GameLogicTetButton");
    EXPECT_EQ(scene.TextOf("NumberSetButton"), "Z");
    EXPECT_TRUE(IsEnabled("NumberRepresentationDropdown") && IsEnabled("MinTargetValueInput"));
    scene.Tap("NumberSetButton");
    EXPECT_THAT(scene.Get<Dropdown>("KindDropdown").Options(), testing::Not(testing::Contains("Permutations")));
}

TEST_F(SettingsScreen, WorksByKeyboardAlone) {
    // Relies on the language dropdown having the focus when the screen opens, with German one step
    // after English.
    for (const Key key : {Key::Return, Key::Down, Key::Return}) scene.PressKey(key);
    EXPECT_EQ(settings.LanguageCode, "de");
    TabTo("SoundEffectsVolumeSlider");
    scene.PressKey(Key::Left);
    TabTo("NumberSetButton");
    scene.PressKey(Key::Return);
    // The dialog needs a step to appear before it can take the next keys.
    scene.Step();
    for (const Key key : {Key::Return, Key::Down, Key::Return}) scene.PressKey(key);
    TabTo("Apply");
    scene.PressKey(Key::Return);
    TabTo("SaveButton");
    scene.PressKey(Key::Return);

    EXPECT_EQ(Stored()["LanguageCode"].Text(), "de");
    EXPECT_LT(Stored()["SoundEffectsVolumePercent"].AsInt().value(), 100);
    EXPECT_EQ(Stored()["NumberSetCode"].Text(), "Z5");
}

// The synced values arrive with one field chosen and another half typed. The untouched field takes
// 20, the draft level stays 3, and the second 5 continues the first to make 55, so the synced 30
// must not replace the text being typed.
TEST_F(SettingsScreen, ASyncAnswerShowsUpWithoutDisturbingWhatIsBeingTyped) {
    scene.Choose("GameLevelDropdown", "3");
    scene.Enter("MaxTargetValueInput", "5");
    UserConf::Instance().ApplySyncedView({}, Json::Parse(R"({"MaxSourceValue":20,"MaxTargetValue":30})"), 0);
    scene.Type("5");

    EXPECT_EQ(scene.TextOf("MaxSourceValueInput"), "20");
    EXPECT_EQ(scene.TextOf("GameLevelDropdown"), "3");
    scene.Tap("SaveButton");
    EXPECT_EQ(Stored()["MaxTargetValue"].AsInt(), 55);
}

TEST_F(SettingsScreen, ClosingTheNumberSetDialogHandsNothingBack) {
    scene.Tap("NumberSetButton");
    scene.Choose("KindDropdown", "Sum of two cyclic groups");
    scene.Choose("Param2Dropdown", "Z16");
    EXPECT_EQ(scene.TextOf("Preview"), "Z5+Z16 — Z5 + Z16");
    EXPECT_FALSE(scene.IsShown("Param3Dropdown"));
    scene.Tap("Close");
    EXPECT_EQ(Live(), defaults);

    scene.Tap("NumberSetButton");
    // Escape leaves the whole screen, not just the dialog, and the dialog must not still be there
    // on the next visit.
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(scene.screen.IsActive());
    scene.Open();
    EXPECT_FALSE(scene.IsShown("KindDropdown"));
}

TEST(SettingsWords, EveryLanguageDrawsItsOwnWordsAndPercentages) {
    for (const std::string_view language : kLanguageCodes) {
        SettingsScene scene(language);
        scene.Open();
        EXPECT_THAT(MiswordedLabels(scene.Root()), testing::IsEmpty()) << language;
    }
}

TEST(NumberSetDraft, OpensOnTheGivenSetAndKeepsParametersInRange) {
    NumberSetDraft draft;
    for (const char* code : {"N+0", "P4", "Z3+Z2", "Z2+Z11+Z4", "Z16"}) {
        draft.Seed(code, false);
        EXPECT_EQ(draft.Code(), code);
    }
    // The first parameter is still 16 from Z16 and is cut to 5, the largest permutation set. Going
    // on to a sum of three keeps that 5 and finds 11 and 4 again from Z2+Z11+Z4, since seeding Z16
    // left them in place.
    draft.ChooseKind(NumberSetDraft::Kind::Permutation);
    EXPECT_EQ(draft.Code(), "P5");
    draft.ChooseKind(NumberSetDraft::Kind::DirectSum3);
    EXPECT_EQ(draft.Code(), "Z5+Z11+Z4");

    // With true as the second argument permutations are not offered, so P4 ends at Z just like an
    // unreadable code.
    for (const char* notOffered : {"P4", "nonsense"}) {
        draft.Seed(notOffered, true);
        EXPECT_EQ(draft.Code(), "Z");
    }
}

TEST(LanguagePicker, StaysUntilALanguageIsChosenAndStoresIt) {
    SettingsScene scene;
    LanguageSelectionOverlayPresenter picker(scene.Root(), scene);
    RoutineHost routines;
    const RoutineHandle run = routines.Start(picker.RunUntilSelected());
    scene.Step(2);
    scene.PressKey(Key::Escape);
    // Escape must not end the picker, and showing English in the scene does not count as a choice.
    EXPECT_TRUE(run.IsRunning() && FirstRunLanguageService::NeedsSelection());

    // Tab and the arrows walk the same list: three steps forward and one back end two places on,
    // at Italian.
    for (const Key key : {Key::Tab, Key::Down, Key::Down, Key::Up}) scene.PressKey(key);
    scene.PressKey(Key::Return);
    EXPECT_FALSE(run.IsRunning() || scene.IsShown("LanguageSelectionRoot"));
    EXPECT_FALSE(FirstRunLanguageService::NeedsSelection());
    EXPECT_EQ(HexLocalization::CurrentLanguageCode(), "it") << "the arrows move as Tab does";
    EXPECT_THAT(Device::Prefs().GetString("GAME_SETTINGS"), testing::HasSubstr(R"("LanguageCode":"it")"));
}

}  // namespace
}  // namespace vintaro::test
