/*
 * Puts up a page with a title, a text and a retry button, worded by whether the bundled server has
 * reported a failure. RunUntilOnline shows the page and hides it when the connectivity service
 * finds the server; the button does not close it but asks for a fresh attempt. Change events of
 * both services rewrite the texts.
 */
#include "server/account/online_required_overlay_presenter.h"

#include "server/bundled_server_supervisor.h"
#include "server/halden_connectivity_service.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {

using namespace TarvoDialogScaffold;

namespace {

/// What the player reads while the game's own server cannot start, and while nothing answers for another reason.
TextKey BodyText() {
    // An empty key means that the supervisor has no failure to report, so the general text is
    // used. TitleText makes the same test, which keeps title and body on the same cause.
    const std::string_view why = BundledServerSupervisor::FailureTextKey();
    return why.empty() ? TextKey("anonymous_online.body")
                       : TextKey(why, BundledServerSupervisor::FailureTextPlaceholders());
}

/// The reason of a server that cannot start is not the connection's.
TextKey TitleText() {
    return TextKey(BundledServerSupervisor::FailureTextKey().empty() ? "anonymous_online.title"
                                                                     : BundledServerSupervisor::FailureTitleKey());
}

// One press serves both causes: the server is restarted first, and the connection is then probed.
void Retry() {
    BundledServerSupervisor::RestartNow();
    HaldenConnectivityService::ProbeNow();
}

}  // namespace

OnlineRequiredOverlayPresenter& OnlineRequiredOverlayPresenter::Create(SceneObject& parent) {
    OverlayFrame& frame = OverlayFrame::Create(
        parent, "OnlineRequiredRoot", {.kind = OverlayKind::StackedPage, .backdrop = TarvoUiTheme::PanelBackground});
    return frame.Object().Add<OnlineRequiredOverlayPresenter>(frame);
}

OnlineRequiredOverlayPresenter::OnlineRequiredOverlayPresenter(SceneObject& object, OverlayFrame& frame)
    : Component(object), frame_(frame) {
    SceneObject& panel = frame.Panel();
    const DialogLayoutMetrics& metrics = frame.Metrics();
    panel.Get<VerticalLayout>()->SetAlignment(Align::Center);

    Label& titleLabel = CreateTitle(panel, "Title", TitleText(), metrics);
    Label& bodyLabel = CreateDimLabel(panel, "Body", BodyText(), metrics);
    SceneObject& body = bodyLabel.Object();
    // Keeps room for at least three rows of text and follows the metrics: a row height of 40 gives
    // a minimum of 120.
    FollowMetrics(body, metrics, [&body](const DialogLayoutMetrics& current) {
        body.Ensure<LayoutSizes>().SetMinHeight(3 * current.LabelRowHeight);
    });
    // Holds references to the labels themselves, not to locals of this constructor, so it can run
    // after the constructor has returned.
    const auto refresh = [&titleLabel, &bodyLabel] {
        SetCaption(titleLabel, TitleText());
        SetCaption(bodyLabel, BodyText());
    };
    BundledServerSupervisor::FailureChanged().Listen(*this, refresh);
    HaldenConnectivityService::DamageReportChanged().Listen(*this, refresh);
    CreateActionButton(panel, "RetryOnline", TextKey("anonymous_online.retry"), Retry, metrics, &frame.Scope());
}

Routine<> OnlineRequiredOverlayPresenter::RunUntilOnline() {
    frame_.Show();
    co_await HaldenConnectivityService::WaitUntilOnline();
    frame_.Hide();
}

}  // namespace vintaro
