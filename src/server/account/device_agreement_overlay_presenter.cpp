/*
 * Lays out one reusable page with the legal text, two answer buttons and a login button.
 * RunUntilResolved shows it and waits until outcome_ holds a value; the buttons and the cancel
 * action fill it through Resolve. The page can be run again afterwards, as each run starts by
 * emptying outcome_.
 */
#include "server/account/device_agreement_overlay_presenter.h"

#include "base/app_constants.h"
#include "localization/legal_document_loader.h"
#include "server/agreement_services.h"
#include "ui/overlays/overlay_links.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/tarvo_overlay_widgets.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

Label& CreateTitleAndBody(OverlayFrame& frame) {
    CreateTitle(frame.Panel(), "Title", TextKey("device_agreement.title"), frame.Metrics());
    Label& body = TarvoOverlayWidgets::CreateScrollableBody(frame.Panel(), frame.Metrics(), &frame.Scope());
    OverlayLinks::OpenOnClick(body, frame);
    return body;
}

}  // namespace

DeviceAgreementOverlayPresenter& DeviceAgreementOverlayPresenter::Create(SceneObject& parent) {
    OverlayFrame& frame = OverlayFrame::Create(
        parent, "DeviceAgreementPanel", {.kind = OverlayKind::StackedPage, .backdrop = TarvoUiTheme::PanelBackground});
    return frame.Object().Add<DeviceAgreementOverlayPresenter>(frame);
}

// The title and body are made in the initialiser list, so they come before the button rows among
// the panel's children.
DeviceAgreementOverlayPresenter::DeviceAgreementOverlayPresenter(SceneObject& object, OverlayFrame& frame)
    : Component(object), frame_(frame), body_(CreateTitleAndBody(frame)) {
    CreateButtons();
    frame.Scope().SetCancelAction([this] { Resolve(AgreementOutcome::Cancelled); });
    HexLocalization::LanguageChanged().Listen(*this, [this] {
        // A hidden page is left alone, since RunUntilResolved rebuilds the text on every showing.
        if (frame_.IsShown()) RefreshBody();
    });
}

Routine<AgreementOutcome> DeviceAgreementOverlayPresenter::RunUntilResolved() {
    // An answer left from an earlier run would otherwise end the wait below at once.
    outcome_.reset();
    frame_.Show();
    RefreshBody();
    co_await WaitUntil([this] { return outcome_.has_value(); });
    frame_.Hide();
    co_return *outcome_;
}

void DeviceAgreementOverlayPresenter::CreateButtons() {
    const auto addButton = [this](SceneObject& row, std::string_view key, AgreementOutcome outcome) {
        CreateKeyButton(row, key, [this, outcome] { Resolve(outcome); }, frame_.Metrics(), &frame_.Scope());
    };
    SceneObject& answers = CreateButtonRow(frame_.Panel(), "Buttons", frame_.Metrics());
    addButton(answers, "device_agreement.agree", AgreementOutcome::Accepted);
    addButton(answers, "agreement.cancel", AgreementOutcome::Cancelled);
    SceneObject& login = CreateButtonRow(frame_.Panel(), "LoginButtonRow", frame_.Metrics());
    addButton(login, "auth.login", AgreementOutcome::LoginRequested);
}

void DeviceAgreementOverlayPresenter::RefreshBody() {
    body_.SetText(LegalDocumentLoader::BuildFirstRunLegalBody(HexLocalization::CurrentLanguageCode()));
    // The new text may be of another length, so the scroll area is refreshed after it has been
    // set.
    TarvoOverlayWidgets::RefreshScrollableBody(body_, TarvoOverlayWidgets::BodyScroll::ResetToTop);
}

void DeviceAgreementOverlayPresenter::Resolve(AgreementOutcome outcome) {
    // Acceptance is stored before outcome_ is set, so whoever awaits the run finds it already
    // saved. The other two outcomes store nothing, so an agreement that was due stays due.
    if (outcome == AgreementOutcome::Accepted) {
        DeviceAgreementService::AcceptLocally(AppConstants::CurrentDeviceAgreementVersion);
    }
    outcome_ = outcome;
}

}  // namespace vintaro
