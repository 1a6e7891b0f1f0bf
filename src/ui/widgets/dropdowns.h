// The widget factory's dropdowns: the dark one of dialogs and the light one of the play screen's bars.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Dropdown;
class SceneObject;
class TarvoDialogInputScope;

namespace TarvoDialogScaffold {

/// Fully sized; its list shows as many options as fit on the screen.
Dropdown& CreateDropdown(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics,
                         std::function<void(int)> onChanged, TarvoDialogInputScope* scope = nullptr);
/// Sizes the face and the list, which scrolls beyond `visibleOptions` (0 for no limit).
void ApplyDropdownLayout(Dropdown& dropdown, int visibleOptions, const DialogLayoutMetrics& metrics);
/// Replaces the options and the current one without an event. Keys among them follow the language.
void SetDropdownOptions(Dropdown& dropdown, std::vector<Caption> options, int value = 0);

/// Covers its parent. Its caption shrinks to fit, and its list is as wide as its options need.
Dropdown& CreateBarDropdown(SceneObject& parent, std::string name, std::function<void(int)> onChanged);
void ApplyBarDropdownLayout(Dropdown& dropdown, float fontSize, float itemHeight);

}  // namespace TarvoDialogScaffold

}  // namespace vintaro
