/*
 * Makes the links of a label clickable, with a notice as the fallback. A click is looked up by its
 * position, the address found there goes to the browser, and if that fails it is copied and shown.
 */
#include "ui/overlays/overlay_links.h"

#include <string>

#include "platform/device.h"
#include "platform/platform.h"
#include "scene/label.h"
#include "scene/pointer.h"
#include "scene/scene_object.h"
#include "ui/input/tarvo_dialog_input_scope.h"
#include "ui/overlays/confirm_dialog.h"
#include "ui/overlays/overlay_frame.h"

namespace vintaro::OverlayLinks {
void OpenOnClick(Label& label, OverlayFrame& frame) {
    label.SetRichText(true).SetTakesHits(true);
    // Built once per label and hidden, then reused for each link that does not open.
    ConfirmDialog& notice = ConfirmDialog::Create(frame.Panel(), "LinkNotice");
    TarvoDialogInputScope& scope = frame.Scope();
    auto& pointer = label.Object().Add<PointerEvents>();
    pointer.pressed.Listen([&scope](const PointerEvent&) { scope.KeepFocusThroughPress(); });
    pointer.clicked.Listen([&label, &notice](const PointerEvent& event) {
        const std::optional<std::string> address = label.LinkAt(event.position);
        // The order matters: OpenUrl runs just for a non-empty address, and its success ends the
        // click before the clipboard is touched.
        if (!address || address->empty() || Device::OpenUrl(*address)) return;
        const char* key = Device::CopyText(*address) ? "link.no_browser_copied" : "link.no_browser";
        notice.Tell(TextKey(key, {{"url", *address}}));
    });
}

}  // namespace vintaro::OverlayLinks
