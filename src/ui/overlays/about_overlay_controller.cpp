/*
 * Builds the page once, hidden, and fills in its texts when it is shown. Closing by the button or
 * by the frame's cancel both end in Hide, which leaves the built objects in place for the next
 * Show. While the page is open a change of language rewrites the texts.
 */
#include "ui/overlays/about_overlay_controller.h"

#include "ui/overlays/about_content_formatter.h"
#include "ui/overlays/overlay_links.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/tarvo_overlay_widgets.h"

namespace vintaro {

using namespace TarvoDialogScaffold;

AboutOverlayController& AboutOverlayController::EnsureBuilt(SceneObject& parent) {
    return parent.EnsureChild("AboutOverlay").Ensure<AboutOverlayController>();
}

// The frame must be made first, because both labels are built inside its panel with its metrics.
// Members are initialized in the order of their declaration, so frame_ has to stay the first
// field.
AboutOverlayController::AboutOverlayController(SceneObject& object)
    : Component(object),
      frame_(OverlayFrame::Create(object, "AboutOverlayRoot",
                                  {.kind = OverlayKind::StackedPage,
                                   .sortOrder = kSortingOrder,
                                   .panelName = "AboutPanel",
                                   .onCancel = [this] { Hide(); }})),
      titleLabel_(CreateTitle(frame_.Panel(), "Title", {}, frame_.Metrics())),
      bodyLabel_(TarvoOverlayWidgets::CreateScrollableBody(frame_.Panel(), frame_.Metrics(), &frame_.Scope())) {
    OverlayLinks::OpenOnClick(bodyLabel_, frame_);
    SceneObject& row = CreateButtonRow(frame_.Panel(), "CloseButtons", frame_.Metrics());
    CreateKeyButton(row, "panel.close", [this] { Hide(); }, frame_.Metrics(), &frame_.Scope());
    HexLocalization::LanguageChanged().Listen(*this, [this] {
        // A hidden page can skip this, since Show refreshes the labels anyway.
        if (IsShown()) RefreshLocalizedLabels();
    });
}

void AboutOverlayController::Show() {
    frame_.Show();
    RefreshLocalizedLabels();
}

void AboutOverlayController::Hide() {
    frame_.Hide();
}

bool AboutOverlayController::IsShown() const {
    return frame_.IsShown();
}

void AboutOverlayController::RefreshLocalizedLabels() {
    titleLabel_.SetText(AboutContentFormatter::BuildTitleText());
    bodyLabel_.SetText(AboutContentFormatter::BuildBodyText());
    // The body's new text may differ in length, so reading starts again from the top.
    TarvoOverlayWidgets::RefreshScrollableBody(bodyLabel_, TarvoOverlayWidgets::BodyScroll::ResetToTop);
}

}  // namespace vintaro
