// The canvas above the scene that carries the status line and the screens of a first start. The board takes no input
// while it is up.
#pragma once

#include "base/routine.h"
#include "settings/screens/language_selection_overlay_presenter.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class AnonymousNameOverlayPresenter;
class DeviceAgreementOverlayPresenter;
class Label;
class OnlineRequiredOverlayPresenter;

class StartupOverlay {
public:
    /// Starts open, with nothing on it.
    StartupOverlay(SceneObject& object, SettingsHost& settingsHost);

    /// A closed overlay still comes up for as long as somebody waits for the server.
    void SetOpen(bool open);
    bool IsShown() const;
    void SetStatus(Caption text);

    /// Shows the notice that the server is needed until it can be reached.
    Routine<> WaitUntilHaldenOnline();

    LanguageSelectionOverlayPresenter& LanguageSelection() { return languageSelection_; }
    DeviceAgreementOverlayPresenter& DeviceAgreement() const { return deviceAgreement_; }
    AnonymousNameOverlayPresenter& AnonymousName() const { return anonymousName_; }

private:
    void RefreshVisibility();

    SceneObject& root_;
    Label& statusLabel_;
    LanguageSelectionOverlayPresenter languageSelection_;
    DeviceAgreementOverlayPresenter& deviceAgreement_;
    AnonymousNameOverlayPresenter& anonymousName_;
    OnlineRequiredOverlayPresenter& onlineRequired_;
    bool isOpen_ = true;
    int serverWaits_ = 0;
};

}  // namespace vintaro
