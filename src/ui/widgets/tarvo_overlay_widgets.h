// The long, scrollable text of an overlay, and the links in it.
#pragma once

#include "ui/metrics/dialog_layout_metrics.h"

namespace vintaro {

class Label;
class SceneObject;
class TarvoDialogInputScope;

namespace TarvoOverlayWidgets {

/// "BodyScroll", with a scrollbar, takes the spare height of a vertical group. Its content always follows the text.
Label& CreateScrollableBody(SceneObject& layoutParent, const DialogLayoutMetrics& metrics,
                            TarvoDialogInputScope* scope = nullptr);
Label& CreateScrollableBody(SceneObject& layoutParent, float minHeight, float heightWeight,
                            const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope = nullptr);

enum class BodyScroll { Keep, ResetToTop };
/// Lays the body out at once, after its text has changed.
void RefreshScrollableBody(Label& label, BodyScroll scroll);

}  // namespace TarvoOverlayWidgets

}  // namespace vintaro
