/*
 * Builds widgets and overlays in a bare scene, without a game, and takes every picture in both
 * orientations. The Add functions fill one scrolled panel from top to bottom, and popups and a
 * dialog are then laid over that same panel. Within a test the scene is never cleared, so each
 * picture also shows what the steps before it left there.
 */
#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "localization/hex_localization.h"
#include "scene/label.h"
#include "support/scene_driver.h"
#include "ui/overlays/about_overlay_controller.h"
#include "ui/overlays/brand_curtain_overlay.h"
#include "ui/overlays/confirm_dialog.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/status_line.h"
#include "ui/widgets/tooltip.h"

namespace vintaro::test {
namespace {

using namespace TarvoDialogScaffold;

class ToolkitScreens : public testing::Test {
protected:
    // The scene is built before this body runs, but the tests create their widgets after it, so
    // these find the language of the pictures already set.
    ToolkitScreens() { HexLocalization::Initialize(ScreensLanguage()); }

    /// `pose` runs after each turn of the screen, which closes open lists.
    void Shoot(const std::string& name, const std::function<void()>& pose = [] {}) {
        // The two steps let the new size and the pose take effect before the picture. The name
        // "about" gives "about-portrait" and "about-landscape", and the scene is left in
        // landscape.
        for (const auto& [size, suffix] : {std::pair{kPortrait, "-portrait"}, {kLandscape, "-landscape"}}) {
            scene.Resize(size);
            pose();
            scene.Step(2);
            scene.Screenshot(name + suffix);
        }
    }

    SceneDriver scene;
};

void AddFields(SceneObject& parent, const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope) {
    CreateBodyLabel(parent, "LanguageLabel", TextKey("settings.language"), metrics);
    SetDropdownOptions(CreateDropdown(parent, "Language", metrics, {}, scope),
                       {TextKey("settings.lang.en"), TextKey("settings.lang.de"), TextKey("settings.lang.ru")}, 2);

    const auto volume = CreatePercentSlider(parent, "Volume", metrics, {}, scope);
    SetCaption(volume.label, TextKey("settings.background_music_volume"));
    // The slider and the label beside it are each given 65 by hand, so change them together.
    volume.slider.SetValue(65);
    volume.valueLabel.SetText(HexLocalization::Format("settings.volume_percent", {{"value", 65}}));

    const auto number = CreateIntegerField(parent, "Number", metrics, {}, scope);
    SetCaption(number.label, TextKey("settings.min_source_value"));
    number.input.SetText("-12");

    CreateRadioSizedLabel(parent, "NameLabel", "A dim caption", metrics);
    // Umlaut, plain Latin and Cyrillic letters stand in one text, so that a letter missing from
    // the font shows in the picture.
    CreateTextFieldRow(parent, "Name", metrics, scope).SetText("Ägypten, jeu, Щука");
    // Left without a text so that the placeholder can be seen. The test below finds this field by
    // its name to hang a tooltip on it.
    SetPlaceholder(CreateTextFieldRow(parent, "Empty", metrics, scope), "A placeholder");
}

void AddToggles(SceneObject& parent, const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope) {
    SceneObject& section = CreateVerticalSection(parent, "Radios", metrics);
    // The group sits on the same object as the radio rows that are given its address, so it is
    // there as long as they are. The checkbox below takes no group and is switched independently
    // of them.
    auto& group = section.Add<ExclusiveGroup>();
    CreateRadioRow(section, "On", TextKey("panel.yes"), &group, metrics, scope).Toggle.SetOn(true);
    CreateRadioRow(section, "Off", TextKey("panel.no"), &group, metrics, scope);
    ApplyRadioInteractable(CreateRadioRow(section, "Disabled", "Disabled", &group, metrics, scope), false);
    CreateCheckboxRow(parent, "Check", TextKey("about.guide_hint"), metrics, scope).Toggle.SetOn(true);
}

// Shows three looks side by side: an ordinary button, one that cannot be pressed, and one that
// merely wears the switched-off colors and is not disabled.
void AddButtons(SceneObject& parent, const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope) {
    SceneObject& row = CreateButtonRow(parent, "Buttons", metrics);
    CreateKeyButton(row, "panel.ok", {}, metrics, scope);
    CreateKeyButton(row, "panel.cancel", {}, metrics, scope).SetInteractable(false);
    TarvoUiStyles::ApplyButtonColors(CreateKeyButton(row, "about.button.eula", {}, metrics, scope),
                                     kSwitchedOffButtonColors);
}

TEST_F(ToolkitScreens, EveryWidget) {
    OverlayFrame& frame = OverlayFrame::Create(scene.Root(), "Sample");
    const DialogLayoutMetrics& metrics = frame.Metrics();
    // The widgets go into the scrolled content, whereas the zone, the tooltips and the dialog
    // further down hang on the panel itself and so do not scroll with them.
    SceneObject& content =
        CreateScrollArea(frame.Panel(), metrics, "Scroll", ScrollPadding::Panel, &frame.Scope()).Content;
    CreateTitle(content, "Title", TextKey("settings.title"), metrics);
    StatusLine::Create(content, "Status", metrics).Show("Something went wrong.", StatusTone::Error);
    AddFields(content, metrics, &frame.Scope());
    AddToggles(content, metrics, &frame.Scope());
    AddButtons(content, metrics, &frame.Scope());
    const auto list = CreateInsetScrollList(content, "TreeList", metrics, &frame.Scope());
    CreateBodyLabel(list.Content, "Row", "A row of a list", metrics);
    frame.Show();
    Shoot("widgets");

    SceneObject& zone = frame.Panel().AddChild("Zone");
    zone.Rect().Place(Align::TopLeft, {140, 48}, {20, -20});
    Dropdown& chooser = CreateBarDropdown(zone, "Chooser", {});
    SetDropdownOptions(chooser, {"16C2", "10"});
    ApplyBarDropdownLayout(chooser, 28, 40);
    Tooltip& light = Tooltip::Create(frame.Panel(), "LightTip");
    Tooltip& dark = Tooltip::Create(frame.Panel(), "DarkTip", TooltipLook::Dark);
    // The pose runs once for each orientation: it opens the list again and shows the tooltips
    // against the places that the zone and the field have at the new size.
    Shoot("widgets-popups", [&] {
        scene.Tap("Language");
        light.Show(TextKey("about.credits.idea"), zone);
        dark.Show(TextKey("about.credits.thanks"), scene.Find("Empty"), TooltipPlace::Above);
    });

    ConfirmDialog::Create(frame.Panel()).Ask(TextKey("about.guide_hint"), {});
    // The tooltips have to be hidden by hand. The open list needs no such call, since the turn of
    // the screen in Shoot() closes it.
    light.Hide();
    dark.Hide();
    Shoot("widgets-confirm");
}

TEST_F(ToolkitScreens, About) {
    AboutOverlayController::EnsureBuilt(scene.Root()).Show();
    Shoot("about");
    scene.platform.hasBrowser = false;
    // Shoot() left the scene in landscape. The place of the link is measured in the present
    // layout, so the size is set before it is looked up, and value() throws if the text has no
    // such link.
    scene.Resize(kPortrait);
    scene.TapAt(scene.Get<Label>("BodyScroll/Text").LinkBounds(ApplicationSettings::HelpGuideUrl()).value().Center());
    Shoot("about-no-browser");
}

TEST_F(ToolkitScreens, Curtain) {
    BrandCurtainOverlay& curtain = BrandCurtainOverlay::EnsureBuilt(scene.Root());
    curtain.ShowCovering();
    Shoot("curtain");
    curtain.SetStartGameButtonVisible(true);
    Shoot("curtain-start-button");
}

}  // namespace
}  // namespace vintaro::test
