// The widget factory's labels. Each is at least one row high, and grows when its text wraps.
#pragma once

#include <string>

#include "scene/alignment.h"
#include "scene/text_style.h"
#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Label;
class SceneObject;

namespace TarvoDialogScaffold {

/// Works on any label. A key is kept until the next SetCaption, so do not mix this with Label::SetText.
void SetCaption(Label& label, Caption caption);

/// Empty, in the body colour. The names "Header", "Title" and "MenuTitle" get the title's height and font size.
Label& CreateLabel(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics, TextStyle style = {},
                   Align alignment = Align::Left);
/// Bold and centred.
Label& CreateTitle(SceneObject& parent, std::string name, Caption text, const DialogLayoutMetrics& metrics);
/// Centred, in the body colour.
Label& CreateDimLabel(SceneObject& parent, std::string name, Caption text, const DialogLayoutMetrics& metrics);
/// Left-aligned, in the body colour: the caption above a control, or a paragraph.
Label& CreateBodyLabel(SceneObject& parent, std::string name, Caption text, const DialogLayoutMetrics& metrics);
/// Left-aligned and dim.
Label& CreateRadioSizedLabel(SceneObject& parent, std::string name, Caption text, const DialogLayoutMetrics& metrics);

}  // namespace TarvoDialogScaffold

}  // namespace vintaro
