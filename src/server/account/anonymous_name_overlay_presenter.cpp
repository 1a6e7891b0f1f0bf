/*
 * Asks for a short name and registers an anonymous player under it. RunUntilRegistered shows the
 * frame and waits, while the button or the submit key starts SubmitRoutine, which checks the name,
 * then the connection, then registers. The two routines meet in `resolved_`: a successful
 * registration sets it and so ends the wait, and a failed one leaves the screen open with an
 * error.
 */
#include "server/account/anonymous_name_overlay_presenter.h"

#include <utility>

#include "server/anonymous_player.h"
#include "server/anonymous_user_service.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "server/bundled_server_supervisor.h"
#include "server/halden_connectivity_service.h"
#include "server/refusal_texts.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/status_line.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

// The height is computed from the metrics handed to the callback, not from captured ones. Two rows
// at a label row height of 30 give a minimum of 60. The callback keeps a reference to `object`,
// which has to live as long as it can be called.
void ReserveLabelRows(SceneObject& object, float rows, const DialogLayoutMetrics& metrics) {
    FollowMetrics(object, metrics, [&object, rows](const DialogLayoutMetrics& current) {
        object.Ensure<LayoutSizes>().SetMinHeight(rows * current.LabelRowHeight);
    });
}

TextInput& CreateQuestion(OverlayFrame& frame) {
    const DialogLayoutMetrics& metrics = frame.Metrics();
    CreateTitle(frame.Panel(), "Title", TextKey("anonymous_name.title"), metrics);
    Label& hint = CreateDimLabel(frame.Panel(), "Hint", TextKey("anonymous_name.hint"), metrics);
    ReserveLabelRows(hint.Object(), 2, metrics);
    return CreateTextFieldRow(frame.Panel(), "AnonymousNameInput", metrics, &frame.Scope())
        .SetMaxLength(AnonymousUserService::ShortNameMaxLength);
}

}  // namespace

AnonymousNameOverlayPresenter& AnonymousNameOverlayPresenter::Create(SceneObject& parent) {
    OverlayFrame& frame = OverlayFrame::Create(
        parent, "AnonymousNameRoot", {.kind = OverlayKind::StackedPage, .backdrop = TarvoUiTheme::PanelBackground});
    return frame.Object().Add<AnonymousNameOverlayPresenter>(frame);
}

// The initialisers also create the controls, in the order the header declares the members: title,
// hint and input first, then the error line, then the button. Reordering the fields would reorder
// the controls.
AnonymousNameOverlayPresenter::AnonymousNameOverlayPresenter(SceneObject& object, OverlayFrame& frame)
    : Component(object),
      frame_(frame),
      nameInput_(CreateQuestion(frame)),
      error_(StatusLine::Create(frame.Panel(), "Error", frame.Metrics())),
      confirmButton_(CreateActionButton(
          frame.Panel(), "ConfirmAnonymousName", TextKey("anonymous_name.confirm"), [this] { OnConfirmClicked(); },
          frame.Metrics(), &frame.Scope())) {
    nameInput_.submitted.Listen([this](const std::string&) { OnConfirmClicked(); });
    // Only an error about the name goes when the text changes. Offline and refusal messages stay,
    // as editing does not settle them.
    nameInput_.changed.Listen([this](const std::string&) {
        if (std::exchange(showsNameError_, false)) error_.Clear();
    });
}

// Clears the result and error of an earlier run first, so it can be run again, and offers the
// stored short name as a starting point.
Routine<> AnonymousNameOverlayPresenter::RunUntilRegistered() {
    resolved_ = false;
    error_.Clear();
    nameInput_.SetText(AnonymousUserService::ShortName());
    frame_.Show();
    // A login that the player walked away from may still come through, and then no name is needed.
    co_await WaitUntil([this] { return resolved_ || AuthSession::Instance().IsLoggedIn(); });
    frame_.Hide();
}

void AnonymousNameOverlayPresenter::OnConfirmClicked() {
    // The submit key gets here even while the button is disabled, so this check is what prevents a
    // second registration during the first.
    if (!submission_.IsRunning()) submission_ = StartRoutine(SubmitRoutine());
}

Routine<> AnonymousNameOverlayPresenter::SubmitRoutine() {
    // A copy, so the name that was checked is the one registered, even if the player types on
    // during the request.
    const std::string name = nameInput_.Text();
    std::optional<std::string> errorKey = AnonymousUserService::FindShortNameError(name);
    // Must be recorded before the offline check adds its own key, or typing would wipe the offline
    // message.
    showsNameError_ = errorKey.has_value();
    if (!errorKey && !HaldenConnectivityService::IsOnline()) errorKey = "anonymous_name.error_offline";
    // Offline because the game's own server cannot run: the player reads why, and the next tap tries it again.
    if (errorKey == "anonymous_name.error_offline" && !BundledServerSupervisor::FailureTextKey().empty()) {
        error_.Show(
            TextKey(BundledServerSupervisor::FailureTextKey(), BundledServerSupervisor::FailureTextPlaceholders()),
            StatusTone::Error);
        BundledServerSupervisor::RestartNow();
        co_return;
    }
    if (errorKey) {
        error_.Show(TextKey(*errorKey), StatusTone::Error);
        co_return;
    }

    error_.Clear();
    confirmButton_.SetInteractable(false);
    const ApiResult result = co_await AnonymousPlayer::RegisterRoutine(name);
    confirmButton_.SetInteractable(true);
    // Set on success only; this is what lets RunUntilRegistered hide the screen.
    resolved_ = result.Success;
    if (resolved_) {
        AuthRuntime::Host().RefreshCompetitionUi();
    } else if (const std::string detail = RefusalTexts::ShownDetail(result); !detail.empty()) {
        error_.Show(TextKey("anonymous_name.error_refused", {{"detail", detail}}), StatusTone::Error);
    } else {
        error_.Show(TextKey("anonymous_name.error_register"), StatusTone::Error);
    }
}

}  // namespace vintaro
