/*
 * Writes row heights and font sizes from the dialog metrics onto labels and text inputs that exist
 * already. It keeps no state and sets plain values, so the same call serves a first build and a
 * later change of metrics.
 */
#include "ui/widgets/sizing_rules.h"

#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"
#include "ui/widgets/relayout.h"

namespace vintaro::detail {

void SizeLabelRow(Label& label, const DialogLayoutMetrics& metrics) {
    const std::string& name = label.Object().Name();
    const bool isTitle = name == "Header" || name == "Title" || name == "MenuTitle";
    // "Message" differs from an ordinary row only in its height; its font stays BodyFontSize.
    const float plainHeight = name == "Message" ? metrics.MessageHeight : metrics.LabelRowHeight;
    const float height = isTitle ? metrics.TitleRowHeight : plainHeight;

    auto& sizes = label.Object().Ensure<LayoutSizes>();
    sizes.SetMinHeight(height);
    // Without a preferred height the label asks for that of its text, and so grows when it wraps.
    if (sizes.Height().preferred && sizes.Height().flexible != 1) sizes.SetPreferredHeight(height);
    label.SetFontSize(isTitle ? metrics.TitleFontSize : metrics.BodyFontSize);
}

void SizeTextInput(TextInput& input, const DialogLayoutMetrics& metrics) {
    TarvoDialogScaffold::SetLayoutHeight(input.Object(), metrics.InputFieldHeight);
    input.SetFontSize(metrics.FieldFontSize());
}

}  // namespace vintaro::detail
