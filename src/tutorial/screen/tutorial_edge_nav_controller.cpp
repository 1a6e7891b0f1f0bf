/*
 * Shows and hides one button at each side edge of its parent, and passes their clicks on through
 * two events. A button is revealed either by the pointer events of its hover zone or by the
 * pointer position that Tick polls. Each side keeps its own deadline, and Tick hides the button
 * once that has passed. Persistent mode overrules this: both buttons stay, and Tick does nothing
 * until the mode ends.
 */
#include "tutorial/screen/tutorial_edge_nav_controller.h"

#include <algorithm>

#include "platform/device.h"
#include "platform/input.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {
namespace {

constexpr float EdgeWidthFraction = 0.08F;
// The floor counts below a screen width of 400 pixels, where a fraction of 0.08 comes to less than
// 32.
constexpr float MinEdgePixels = 32;
constexpr float HoverTopYFraction = 0.9F;
constexpr double VisibleSeconds = 2;

constexpr float kButtonWidthFraction = 0.16F;
constexpr float kCornerRadius = 18;
constexpr float kCaptionInset = 6;
constexpr float kCaptionMinSize = 14;
constexpr float kCaptionMaxSize = 21;
constexpr Tints kButtonTints{.normal = TarvoUiTheme::TutorialNavButton,
                             .highlighted = TarvoUiTheme::TutorialNavButtonHover,
                             .pressed = TarvoUiTheme::TutorialNavButtonPressed,
                             .selected = TarvoUiTheme::TutorialNavButton,
                             .disabled = TarvoUiTheme::TutorialNavButtonDisabled};

}  // namespace

/// The left edges are fractions of the parent's width.
struct TutorialEdgeNavController::SideLook {
    const char* hoverName;
    float hoverLeft;
    const char* buttonName;
    float buttonLeft;
    const char* captionKey;
};

TutorialEdgeNavController::TutorialEdgeNavController(SceneObject& object)
    : Component(object),
      sides_{BuildSide({"LeftHover", 0, "BackwardsButton", 0.02F, "tutorial.backwards"}, backClicked),
             BuildSide({"RightHover", 1 - EdgeWidthFraction, "ForwardsButton", 0.82F, "tutorial.forwards"},
                       forwardClicked)} {
    for (Side& side : sides_) {
        // The listener holds a reference into sides_, so it is attached once the array is
        // complete, and the component must keep its address.
        side.hoverZone.Add<PointerEvents>().entered.Listen([this, &side](const PointerEvent&) { OnHover(side); });
    }
}

TutorialEdgeNavController& TutorialEdgeNavController::EnsureOn(SceneObject& parent) {
    SceneObject& root = parent.EnsureChild("TutorialEdgeNav");
    root.SetActive(true);
    root.BringToFront();
    return root.Ensure<TutorialEdgeNavController>();
}

void TutorialEdgeNavController::SetHoverEnabled(bool enabled) {
    hoverEnabled_ = enabled;
    for (const Side& side : sides_) side.hoverZone.SetActive(enabled);
}

void TutorialEdgeNavController::SetPersistentVisible(bool visible) {
    if (std::exchange(persistentVisible_, visible) == visible) return;
    // Hide switches the whole object off, so showing has to switch it on again.
    if (visible) Object().SetActive(true);
    for (Side& side : sides_) {
        side.button.SetActive(visible);
        side.hideAt.reset();
    }
}

void TutorialEdgeNavController::Hide() {
    // Cleared here so that the next SetPersistentVisible(true) counts as a change and doesn't
    // return early.
    persistentVisible_ = false;
    Object().SetActive(false);
    for (const Side& side : sides_) side.button.SetActive(false);
}

TutorialEdgeNavController::Side TutorialEdgeNavController::BuildSide(const SideLook& look, const Event<>& clicked) {
    SceneObject& zone = Object().AddChild(look.hoverName);
    zone.Rect().Span({look.hoverLeft, 0}, {look.hoverLeft + EdgeWidthFraction, HoverTopYFraction});
    zone.Add<Image>(kBlack.WithAlpha(0.01F));

    SceneObject& button = Object().AddChild(look.buttonName, Active::No);
    button.Rect().Span({look.buttonLeft, 0.42F}, {look.buttonLeft + kButtonWidthFraction, 0.58F});
    button.Add<Image>().SetCornerRadius(kCornerRadius);
    // `clicked` is captured by reference: it is one of this component's own events, declared
    // before sides_ and so built before it.
    button.Add<Button>([&clicked] { clicked.Fire(); }).SetTints(kButtonTints);
    using MobileUiFontScale::ScaledTextFontSize;
    Label& caption = button.AddChild("Label").Add<Label>();
    caption.Object().Rect().Stretch(Insets::Of(kCaptionInset, 0));
    caption.SetColor(TarvoUiTheme::ButtonText).SetAlignment(Align::Center).SetWrapping(false);
    // Without wrapping, a long caption shrinks towards the lower size instead of taking a second
    // line.
    caption.SetAutoSize(ScaledTextFontSize(kCaptionMinSize), ScaledTextFontSize(kCaptionMaxSize));
    TarvoDialogScaffold::SetCaption(caption.SetBold(), TextKey(look.captionKey));
    return {zone, button};
}

void TutorialEdgeNavController::Tick() {
    if (persistentVisible_) return;
    // Runs before the deadlines are checked, so a pointer still at the edge clears its deadline in
    // time.
    if (hoverEnabled_) TrackPointer();
    for (Side& side : sides_) {
        if (!side.hideAt || Now::Seconds() < *side.hideAt) continue;
        side.button.SetActive(false);
        side.hideAt.reset();
    }
}

void TutorialEdgeNavController::OnHover(Side& side) {
    side.button.SetActive(true);
    if (!persistentVisible_) side.hideAt = Now::Seconds() + VisibleSeconds;
}

void TutorialEdgeNavController::TrackPointer() {
    const Vec2 screen = Device::ScreenSize();
    // On a screen of 1200 by 800 the strips are 96 wide and 720 high, and the right one starts at
    // 1104.
    const float width = std::max(EdgeWidthFraction * screen.x, MinEdgePixels);
    for (Side& side : sides_) {
        const Rect edge{&side == &sides_.front() ? 0 : screen.x - width, 0, width, HoverTopYFraction * screen.y};
        if (edge.Contains(Device::Input().pointer)) {
            side.button.SetActive(true);
            side.hideAt.reset();
        } else if (side.button.IsActive() && !side.hideAt) {
            // Set once, when the pointer has left; renewing it on each tick would keep the button
            // forever.
            side.hideAt = Now::Seconds() + VisibleSeconds;
        }
    }
}

}  // namespace vintaro
