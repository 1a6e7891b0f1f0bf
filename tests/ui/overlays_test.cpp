/*
 * Drives two overlays, a scrolling text with links and a curtain that covers the screen, through
 * simulated taps, keys, drags and time. Each fixture builds its overlay in a fresh scene, and the
 * tests then read back what is shown, where it lies and what reached the simulated platform.
 * Positions are in screen pixels with y counted upwards, so a rising curtain has a growing bottom
 * edge.
 */
#include <gmock/gmock.h>

#include "base/app_constants.h"
#include "support/scene_driver.h"
#include "ui/overlays/about_overlay_controller.h"
#include "ui/overlays/brand_curtain_overlay.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro::test {
namespace {

using HexLocalization::Format;
using testing::ElementsAre;
using testing::IsEmpty;

class About : public testing::Test {
protected:
    // The members below are initialised before this body runs, so the overlay already exists when
    // the address is set. Show comes after that, so that the text it shows can carry links to
    // games.example.
    About() {
        ApplicationSettings::SetWebsiteAddress("https://games.example");
        about.Show();
        scene.Step(2);
    }

    SceneDriver scene;
    AboutOverlayController& about = AboutOverlayController::EnsureBuilt(scene.Root());
    ScrollView& view = scene.Get<ScrollView>("BodyScroll");
    Label& body = scene.Get<Label>("BodyScroll/Text");
};

TEST_F(About, ClosesByButtonReturnAndEscape) {
    scene.Tap("panel_close");
    EXPECT_FALSE(about.IsShown());
    for (const Key key : {Key::Return, Key::Escape}) {
        about.Show();
        scene.PressKey(key);
        EXPECT_FALSE(about.IsShown());
    }
}

TEST_F(About, ALinkOpensOnAClickButNotOnADrag) {
    scene.Resize(kLandscape);
    const std::string address = "https://games.example/vintaro/legal/privacy_en.html";
    // Measured anew at each call, because resizing and scrolling move the link.
    const auto link = [&] { return body.LinkBounds(address).value().Center(); };

    scene.TapAt(link() + Vec2{800, 0});
    EXPECT_THAT(scene.platform.openedUrls, IsEmpty());
    scene.TapAt(link());
    EXPECT_TRUE(scene.Get<Control>("panel_close").IsSelected()) << "the focus stays where it was";
    // The press begins on the link but moves 100 pixels, so it must scroll the view. The list of
    // opened addresses still holds just the one from the tap before.
    scene.Drag(link(), link() + Vec2{0, 100});
    EXPECT_THAT(scene.platform.openedUrls, ElementsAre(address));
    EXPECT_GT(view.Offset().y, 0);
}

TEST_F(About, WithoutABrowserALinkShowsItsAddress) {
    scene.Resize(kLandscape);
    const std::string address = "https://games.example/vintaro/legal/privacy_en.html";
    scene.platform.hasBrowser = false;
    scene.TapAt(body.LinkBounds(address).value().Center());
    EXPECT_TRUE(scene.IsShown("LinkNotice"));
    EXPECT_TRUE(scene.ShowsText(Format("link.no_browser_copied", {{"url", address}})));
    EXPECT_EQ(scene.platform.clipboard, address);

    // Escape closes only the topmost layer: the notice goes, the overlay stays, and the focus
    // returns to its button.
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(about.IsShown());
    EXPECT_TRUE(scene.Get<Control>("panel_close").IsSelected());
}

TEST_F(About, ItsEndStaysReachableAndItsPlaceIsKeptAfterAResize) {
    scene.Resize(kLandscape);
    scene.PressKey(Key::Down);
    scene.Resize({1200, 400});
    // A resize that started the text again from the top would give 0 here.
    EXPECT_NEAR(view.Offset().y, 50, 0.01);

    // Far more wheel steps than the text needs, so the view stops at its end. The text's bottom
    // edge then lies above the viewport's, which means that the last line is in sight.
    scene.Wheel("BodyScroll", -100);
    EXPECT_TRUE(body.Fits());
    EXPECT_GT(body.Object().Rect().ScreenBounds().Bottom(), view.Viewport().Rect().ScreenBounds().Bottom());
}

TEST_F(About, ALanguageChangeRelabelsItFromTheTop) {
    scene.Resize(kLandscape);
    // Scrolled down first, so that the offset of 0 at the end tells that the new text starts from
    // the top.
    scene.PressKey(Key::Down);
    HexLocalization::Initialize("de");
    scene.Step();
    EXPECT_EQ(scene.TextOf("Title"), "Über VINTARO");
    EXPECT_TRUE(body.LinkBounds("https://games.example/vintaro/legal/eula_de.html"));
    EXPECT_EQ(view.Offset().y, 0);
}

class Curtain : public testing::Test {
protected:
    // 0 when the curtain covers the screen, and the screen's height when it has just left it.
    float Bottom() { return scene.Find("CurtainPanel").Rect().ScreenBounds().Bottom(); }

    SceneDriver scene;
    BrandCurtainOverlay& curtain = BrandCurtainOverlay::EnsureBuilt(scene.Root());
};

TEST_F(Curtain, HoldsRisesEvenlyAndFallsAgain) {
    constexpr float kOneFrame = 40;
    EXPECT_FALSE(curtain.IsShown());
    scene.Await(curtain.HoldRoutine(1));
    EXPECT_TRUE(Scene::Get().IsOverUi({5, 5}));

    // An even rise covers 1920 * 0.5 / 1.5 = 640 pixels in half a second. The fall below has 1920
    // * 0.75 = 1440 left after a quarter of its second.
    curtain.StartRoutine(curtain.RiseRoutine(1.5F));
    scene.RunFor(0.5);
    EXPECT_NEAR(Bottom(), 640, kOneFrame);
    // One frame that lasts far longer than the rise must still finish it and hide the curtain.
    scene.platform.clock.Advance(10);
    scene.Step();
    EXPECT_FALSE(curtain.IsShown());

    curtain.StartRoutine(curtain.FallRoutine(1));
    scene.RunFor(0.25);
    EXPECT_NEAR(Bottom(), 1440, kOneFrame);
    scene.RunFor(1);
    EXPECT_TRUE(curtain.IsShown());
    EXPECT_EQ(Bottom(), 0);
}

TEST_F(Curtain, StartsItsFallOutOfSightOnAVeryTallScreen) {
    scene.Resize({400, 1200});
    // No step follows, so the check sees the place from which the fall starts, before its first
    // frame.
    curtain.StartRoutine(curtain.FallRoutine(1));
    EXPECT_GE(Bottom(), Device::ScreenSize().y);
}

TEST_F(Curtain, ItsStartButtonTakesATapOrReturn) {
    curtain.ShowCovering();
    scene.PressKey(Key::Return);
    EXPECT_FALSE(curtain.WasStartButtonClicked());

    curtain.SetStartGameButtonVisible(true);
    scene.Tap("StartGameButton");
    EXPECT_TRUE(curtain.WasStartButtonClicked());

    // Showing the button again clears the earlier click; otherwise the check after Return would
    // pass because of the tap.
    curtain.SetStartGameButtonVisible(true);
    EXPECT_FALSE(curtain.WasStartButtonClicked());
    scene.PressKey(Key::Return);
    EXPECT_TRUE(curtain.WasStartButtonClicked());
}

}  // namespace
}  // namespace vintaro::test
