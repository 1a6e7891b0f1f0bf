/*
 * Opens the settings scene by itself, without a game around it, and takes pictures of its screens
 * and dialogs. Settings that a picture should show are put into the scene before Open(). After a
 * tap on a dropdown the picture is taken with Screenshot(), and otherwise with Shoot().
 */
#include <gmock/gmock.h>

#include "scene/scroll_view.h"
#include "settings/screens/language_selection_overlay_presenter.h"
#include "settings/settings_scene.h"

namespace vintaro::test {
namespace {

TEST(SettingsScreens, Settings) {
    SettingsScene scene(ScreensLanguage());
    scene.settings.BackgroundMusicVolumePercent = 60;
    scene.settings.TrySetGameLogicEnabled(GameLogicKind::Tet, false);
    scene.Open();
    scene.Shoot("settings-top");

    // Position 0 is the lower end of the scrolled area.
    scene.Get<ScrollView>("SettingsScroll").SetVerticalPosition(0);
    scene.Shoot("settings-bottom");

    scene.Tap("NumberRepresentationDropdown");
    scene.Screenshot("settings-notations");
}

TEST(SettingsScreens, NumberSetDialog) {
    SettingsScene scene(ScreensLanguage());
    scene.settings.SetNumberSetCode("Z2+Z3+Z12");
    scene.Open();
    scene.Tap("NumberSetButton");
    scene.Shoot("number-set");

    scene.Choose("KindDropdown", 1);
    scene.Tap("Param1Dropdown");
    scene.Screenshot("number-set-moduli");
}

TEST(SettingsScreens, LanguagePicker) {
    SettingsScene scene(ScreensLanguage());
    LanguageSelectionOverlayPresenter picker(scene.Root(), scene);
    RoutineHost routines;
    // Nobody picks a language here, so the routine is still waiting when the picture is taken. The
    // host is declared after the picker and so is destroyed first, before the object that its
    // routine works on.
    routines.Start(picker.RunUntilSelected());
    scene.Shoot("language-picker");
}

TEST(SettingsScreens, AllTextsFitInEveryLanguageAndOrientation) {
    for (const std::string_view language : kLanguageCodes) {
        // The scene takes its language when it is built, so each language needs a new one. The
        // dialog stays open while the screen turns, and a label that overflows does not stop the
        // languages after it.
        SettingsScene scene(language);
        scene.settings.NumberRepresentation = NumberRepresentationPreference::Base16C4;
        scene.Open();
        scene.Tap("NumberSetButton");
        scene.Choose("KindDropdown", 4);
        for (const PixelSize size : {kPortrait, kLandscape}) {
            scene.Resize(size);
            EXPECT_THAT(scene.OverflowingLabels(), testing::IsEmpty()) << language;
        }
    }
}

}  // namespace
}  // namespace vintaro::test
