// The widget factory's buttons.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Button;
class SceneObject;
class TarvoDialogInputScope;

namespace TarvoDialogScaffold {

/// ButtonHeight high, with the label "Text". `onClick` may be empty.
Button& CreateActionButton(SceneObject& parent, std::string name, Caption label, std::function<void()> onClick,
                           const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope = nullptr);
/// An action button that shows the text of a key and is named after it: "panel_close" for "panel.close".
Button& CreateKeyButton(SceneObject& parent, std::string_view key, std::function<void()> onClick,
                        const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope = nullptr);
/// Of the button's first label.
void SetButtonLabel(Button& button, Caption text);

}  // namespace TarvoDialogScaffold

}  // namespace vintaro
