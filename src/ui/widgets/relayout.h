// Sizes a built tree for new metrics, by the names and kinds of its objects:
//
//     a button                               ButtonHeight, ButtonFontSize (its colours stay)
//     a text input or dropdown               InputFieldHeight, FieldFontSize
//     a label with LayoutSizes               at least LabelRowHeight, BodyFontSize
//       named "Header", "Title", "MenuTitle"   at least TitleRowHeight, TitleFontSize
//       named "Message"                        at least MessageHeight
//     "TreeList"                             TreeViewportHeight
//     a horizontal group named "...Row"      InputFieldHeight, or ButtonHeight when it holds a button; Spacing
//     a vertical group with a HeightFitter   Spacing
#pragma once

#include <functional>

#include "ui/metrics/dialog_layout_metrics.h"

namespace vintaro {

class SceneObject;

namespace TarvoDialogScaffold {

/// Also sets the spacing of the content's vertical group, and its margins if it has any at the top or bottom.
void ApplyDialogMetrics(SceneObject& scrollContent, const DialogLayoutMetrics& metrics);
/// The same, but the panel always gets the margins.
void ApplyOverlayPanelMetrics(SceneObject& panel, const DialogLayoutMetrics& metrics);

/// For sizes of one's own: runs `rule` now, and in every re-layout after the object and its children have been sized.
void FollowMetrics(SceneObject& object, const DialogLayoutMetrics& metrics,
                   std::function<void(const DialogLayoutMetrics&)> rule);
/// Exempts the object and everything below it from the table above. Its own FollowMetrics rules still run.
void KeepOwnSizes(SceneObject& object);
/// KeepOwnSizes was called on this object itself.
bool KeepsOwnSizes(const SceneObject& object);

/// A fixed height in a layout group.
void SetLayoutHeight(SceneObject& object, float height);

}  // namespace TarvoDialogScaffold

}  // namespace vintaro
