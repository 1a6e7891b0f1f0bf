// The widget factory's radio buttons and check boxes: a row with "Toggle" and "Label", either of which can be clicked.
#pragma once

#include <string>

#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class ExclusiveGroup;
class Label;
class SceneObject;
class TarvoDialogInputScope;
class Toggle;

struct RadioRowResult {
    SceneObject& Row;
    vintaro::Toggle& Toggle;
    vintaro::Label& Label;
};

namespace TarvoDialogScaffold {

/// Without a group it switches on and off by itself.
RadioRowResult CreateRadioRow(SceneObject& parent, std::string name, Caption labelText, ExclusiveGroup* group,
                              const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope = nullptr);
/// Starts off. The row grows when its label wraps.
RadioRowResult CreateCheckboxRow(SceneObject& parent, std::string name, Caption labelText,
                                 const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope = nullptr);
/// Also greys out the ring, the dot and the label of a radio row.
void ApplyRadioInteractable(const RadioRowResult& row, bool interactable);

}  // namespace TarvoDialogScaffold

}  // namespace vintaro
