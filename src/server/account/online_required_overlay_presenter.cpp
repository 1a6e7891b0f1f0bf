#include "server/account/online_required_overlay_presenter.h"

#include "server/halden_connectivity_service.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {

using namespace TarvoDialogScaffold;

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

    CreateTitle(panel, "Title", TextKey("anonymous_online.title"), metrics);
    SceneObject& body = CreateDimLabel(panel, "Body", TextKey("anonymous_online.body"), metrics).Object();
    FollowMetrics(body, metrics, [&body](const DialogLayoutMetrics& current) {
        body.Ensure<LayoutSizes>().SetMinHeight(3 * current.LabelRowHeight);
    });
    CreateActionButton(panel, "RetryOnline", TextKey("anonymous_online.retry"), HaldenConnectivityService::ProbeNow,
                       metrics, &frame.Scope());
}

Routine<> OnlineRequiredOverlayPresenter::RunUntilOnline() {
    frame_.Show();
    HaldenConnectivityService::StartMonitoring();
    HaldenConnectivityService::ProbeNow();
    co_await WaitUntil(HaldenConnectivityService::IsOnline);
    frame_.Hide();
}

}  // namespace vintaro
