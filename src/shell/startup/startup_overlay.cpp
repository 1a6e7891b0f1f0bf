/*
 * Builds the start's status line and screens below one root and decides when that root is visible.
 * Two things keep it up: isOpen_, set by the flow, and the number of routines waiting for the
 * server. Each change to either is followed by RefreshVisibility, which works out the result from
 * both.
 */
#include "shell/startup/startup_overlay.h"

#include <utility>

#include "base/scope_guard.h"
#include "server/account/anonymous_name_overlay_presenter.h"
#include "server/account/device_agreement_overlay_presenter.h"
#include "server/account/online_required_overlay_presenter.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {

namespace {

// Lower than the 300 of the stored-state box, which has to lie above this canvas.
constexpr int kSortOrder = 200;
constexpr float kStatusFontSize = 22;

SceneObject& CreateRoot(SceneObject& object) {
    TarvoDialogScaffold::EnsureOverlayCanvas(object, kSortOrder);
    return TarvoDialogScaffold::CreatePanelRoot(object, "StartupOverlayRoot");
}

Label& CreateStatusLabel(SceneObject& root) {
    SceneObject& status = root.AddChild("Status");
    status.Rect().SetAnchors({0.1F, 0.2F}, {0.9F, 0.3F});
    const float fontSize = MobileUiFontScale::ScaledTextFontSize(kStatusFontSize);
    Label& label = status.Add<Label>("", fontSize, kWhite).SetAlignment(Align::Center);
    TarvoUiStyles::ApplyBodyLabel(label);
    return label;
}

}  // namespace

// root_ must stay the first member, since the others are built below it.
StartupOverlay::StartupOverlay(SceneObject& object, SettingsHost& settingsHost)
    : root_(CreateRoot(object)),
      statusLabel_(CreateStatusLabel(root_)),
      languageSelection_(root_, settingsHost),
      deviceAgreement_(DeviceAgreementOverlayPresenter::Create(root_)),
      anonymousName_(AnonymousNameOverlayPresenter::Create(root_)),
      onlineRequired_(OnlineRequiredOverlayPresenter::Create(root_)) {}

void StartupOverlay::SetOpen(bool open) {
    isOpen_ = open;
    RefreshVisibility();
}

bool StartupOverlay::IsShown() const {
    return root_.IsActive();
}

void StartupOverlay::SetStatus(Caption text) {
    TarvoDialogScaffold::SetCaption(statusLabel_, std::move(text));
}

Routine<> StartupOverlay::WaitUntilHaldenOnline() {
    ++serverWaits_;
    // Runs on every way out, also when the suspended routine is destroyed, so a stopped wait does
    // not keep the overlay up.
    const ScopeExit waiting([this] {
        --serverWaits_;
        RefreshVisibility();
    });
    RefreshVisibility();
    co_await onlineRequired_.RunUntilOnline();
}

void StartupOverlay::RefreshVisibility() {
    // With two waits, the end of the first leaves a count of 1 and the notice stays; the second
    // brings it to 0 and hides it.
    if (serverWaits_ == 0) onlineRequired_.Object().SetActive(false);
    root_.SetActive(isOpen_ || serverWaits_ > 0);
}

}  // namespace vintaro
