// The first-run screen on which a player who is not signed in accepts the licence and the privacy notice.
#pragma once

#include <optional>

#include "scene/component.h"

namespace vintaro {

class Label;
class OverlayFrame;

enum class AgreementOutcome {
    Accepted,  ///< The agreement has been stored.
    Cancelled,
    LoginRequested,
};

class DeviceAgreementOverlayPresenter final : public Component {
public:
    /// Hidden. `parent` covers the screen.
    static DeviceAgreementOverlayPresenter& Create(SceneObject& parent);

    DeviceAgreementOverlayPresenter(SceneObject& object, OverlayFrame& frame);

    /// Shows the screen until one of its buttons, or Esc for cancel, has been pressed.
    Routine<AgreementOutcome> RunUntilResolved();

private:
    void CreateButtons();
    void RefreshBody();
    void Resolve(AgreementOutcome outcome);

    OverlayFrame& frame_;
    Label& body_;
    std::optional<AgreementOutcome> outcome_;
};

}  // namespace vintaro
