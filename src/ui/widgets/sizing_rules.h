// The sizes of labels and fields, shared by the builders that make them and the re-layout that sizes them again.
#pragma once

#include "ui/metrics/dialog_layout_metrics.h"

namespace vintaro {

class Label;
class TextInput;

namespace detail {

/// Between a field's frame and its text.
inline constexpr float kFieldTextInset = 16;

/// Row height and font size by the name of the label's object.
void SizeLabelRow(Label& label, const DialogLayoutMetrics& metrics);
void SizeTextInput(TextInput& input, const DialogLayoutMetrics& metrics);

}  // namespace detail

}  // namespace vintaro
