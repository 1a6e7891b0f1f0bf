// The widget factory's text inputs and sliders.
#pragma once

#include <functional>
#include <string>

#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Label;
class SceneObject;
class Slider;
class TarvoDialogInputScope;
class TextInput;

struct IntegerFieldResult {
    Label& label;
    TextInput& input;
};

struct PercentSliderResult {
    Label& label;
    Slider& slider;
    Label& valueLabel;
};

namespace TarvoDialogScaffold {

/// A framed single-line input; TextInput::SetKind makes it one for passwords or addresses.
TextInput& CreateTextFieldRow(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics,
                              TarvoDialogInputScope* scope = nullptr);
/// A key follows the language.
void SetPlaceholder(TextInput& input, Caption text);

/// The empty label ROWLabel above the input ROWInput. `onEndEdit` may be empty.
IntegerFieldResult CreateIntegerField(SceneObject& parent, const std::string& rowName,
                                      const DialogLayoutMetrics& metrics,
                                      std::function<void(const std::string&)> onEndEdit,
                                      TarvoDialogInputScope* scope = nullptr);

/// The empty label ROWLabel above ROWRow, which holds ROWSlider (whole numbers from 0 to 100) and the label ROWValue,
/// whose text is the caller's.
PercentSliderResult CreatePercentSlider(SceneObject& parent, const std::string& rowName,
                                        const DialogLayoutMetrics& metrics, std::function<void(float)> onValueChanged,
                                        TarvoDialogInputScope* scope = nullptr);

}  // namespace TarvoDialogScaffold

}  // namespace vintaro
