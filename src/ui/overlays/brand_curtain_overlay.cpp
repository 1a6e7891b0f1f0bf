/*
 * Slides a panel over the whole screen and away again, and offers a start button on it. The
 * routines move the panel by SetRaised and switch the object on or off around the movement. A
 * press of the button only sets a flag, which the caller polls through WasStartButtonClicked. Tick
 * adds the keyboard as a second way to press it.
 */
#include "ui/overlays/brand_curtain_overlay.h"

#include <algorithm>

#include "base/numeric.h"
#include "platform/device.h"
#include "scene/canvas.h"
#include "scene/scene.h"
#include "ui/input/tarvo_selectable_focus_ring.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {

namespace {

constexpr Vec2 kLogoAnchor{0.5F, 0.55F};
constexpr Vec2 kLogoSize{420, 420};
constexpr Vec2 kStartButtonAnchorMin{0.31F, 0.14F};
constexpr Vec2 kStartButtonAnchorMax{0.69F, 0.28F};

SceneObject& BuildCurtain(SceneObject& parent) {
    SceneObject& curtain = parent.AddChild("CurtainPanel");
    curtain.AddChild("CurtainBackground").Add<Image>(TarvoUiTheme::BrandCurtainBackground);
    // The logo is optional: if the picture does not load, the curtain is the plain background.
    if (const Sprite picture = Sprite::Load("Branding/KelvoraGamesLogo")) {
        SceneObject& logo = curtain.AddChild("Logo");
        logo.Rect().Place(kLogoAnchor, AnchorOf(Align::Center), {}, kLogoSize);
        logo.Add<Image>(picture).SetKeepAspect(true).SetTakesHits(false);
    }
    return curtain;
}

}  // namespace

BrandCurtainOverlay& BrandCurtainOverlay::EnsureBuilt(SceneObject& parent) {
    return parent.EnsureChild("BrandCurtainOverlay").Ensure<BrandCurtainOverlay>();
}

bool BrandCurtainOverlay::IsWebPlayerRuntime() {
    return Device::Get().IsWebPlayer();
}

// The button is built inside the curtain, so curtain_ must be declared before it. It therefore
// also moves along when the curtain slides.
BrandCurtainOverlay::BrandCurtainOverlay(SceneObject& object)
    : Component(object),
      curtain_(BuildCurtain(object)),
      startGameButton_(TarvoDialogScaffold::CreateActionButton(
          curtain_, "StartGameButton", TextKey("splash.start_game"), [this] { startButtonClicked_ = true; },
          DialogLayoutMetrics::Compute())) {
    object.Add<Canvas>(CurtainSortingOrder);
    object.SetActive(false);

    SceneObject& button = startGameButton_.Object();
    button.Rect().Span(kStartButtonAnchorMin, kStartButtonAnchorMax);
    button.SetActive(false);
    TarvoSelectableFocusRing::Ensure(startGameButton_);
}

void BrandCurtainOverlay::ShowCovering() {
    // An earlier RiseRoutine leaves the panel raised, so it is brought back down before the object
    // is shown.
    SetRaised(0);
    Object().SetActive(true);
}

void BrandCurtainOverlay::SetStartGameButtonVisible(bool visible) {
    startGameButton_.Object().SetActive(visible);
    if (!visible) return;
    // The flag is cleared on showing, not on hiding, so a caller may hide the button first and
    // still read the click.
    startButtonClicked_ = false;
    startGameButton_.Select();
}

Routine<> BrandCurtainOverlay::HoldRoutine(float seconds) {
    ShowCovering();
    co_await HoldAfterFallRoutine(seconds);
}

Routine<> BrandCurtainOverlay::RiseRoutine(float seconds) {
    co_await Slide(0, 1, seconds);
    Object().SetActive(false);
}

Routine<> BrandCurtainOverlay::FallRoutine(float seconds) {
    // Slide activates the object itself, so a fall can start from the hidden state that a rise
    // leaves behind.
    return Slide(1, 0, seconds);
}

Routine<> BrandCurtainOverlay::HoldAfterFallRoutine(float seconds) {
    if (seconds > 0) co_await WaitSeconds(seconds);
}

Routine<> BrandCurtainOverlay::WaitUntilRoutine(std::function<bool()> condition) {
    // An empty function counts as nothing to wait for and ends the routine at once; calling it
    // would throw.
    if (condition) co_await WaitUntil(std::move(condition));
}

void BrandCurtainOverlay::Tick() {
    // The button belongs to no dialog, so no scope presses it.
    const std::optional<KeyStroke>& stroke = Object().GetScene().UnusedKey();
    const bool pressed = stroke && (stroke->key == Key::Return || stroke->key == Key::Space);
    // Submit takes the button's own path, so a key and a click set the same flag. The check keeps
    // keys from starting the game while the button cannot be used.
    if (pressed && startGameButton_.IsUsable()) startGameButton_.Submit();
}

void BrandCurtainOverlay::SetRaised(float fraction) {
    // A screen that is taller than the reference needs a longer way to come clear.
    const float travel = std::max(VirtualScreenMetrics::kReferenceSize.y, Device::ScreenSize().y);
    curtain_.Rect().SetPosition({0, travel * fraction});
}

Routine<> BrandCurtainOverlay::Slide(float from, float to, float seconds) {
    Object().SetActive(true);
    const double start = Now::Seconds();
    // With a duration of 0 or less the loop never runs, so the division is not reached and the
    // panel jumps to its end.
    while (Now::Seconds() < start + seconds) {
        SetRaised(Lerp(from, to, static_cast<float>((Now::Seconds() - start) / seconds)));
        co_await NextFrame();
    }
    // The last frame seldom falls exactly on the end time, so the final position is set
    // explicitly.
    SetRaised(to);
}

}  // namespace vintaro
