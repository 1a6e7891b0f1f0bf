/*
 * Builds a bar's text field as a child of the given parent, with a transparent background and the
 * bars' shared range of text sizes for both the text and the placeholder.
 */
#include "ui/bars/bar_input.h"

#include <algorithm>
#include <utility>

#include "base/numeric.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"
#include "ui/bars/game_message_bar_text_fit.h"
#include "ui/metrics/mobile_ui_dpi_scale.h"
#include "ui/theme/tarvo_ui_theme.h"
#include "ui/widgets/labels.h"

namespace vintaro {
namespace {

constexpr int kThinnestCaret = 2;
constexpr Color kSelectionColor = TarvoUiTheme::FieldSelection.WithAlpha(0.35F);
constexpr Color kPlaceholderColor = TarvoUiTheme::ButtonText.WithAlpha(0.6F);

}  // namespace

TextInput& CreateBarInput(SceneObject& parent, std::string name, int maxLength, Caption placeholder) {
    // A scale of 1.2 rounds to 1 and is raised to 2; a scale of 2.6 gives 3.
    const int caretWidth = std::max(kThinnestCaret, RoundToInt(MobileUiDpiScale::ComputeScale()));
    auto& input = parent.AddChild(std::move(name)).Add<TextInput>();
    input.SetMaxLength(maxLength)
        .SetCaret(static_cast<float>(caretWidth), TarvoUiTheme::ButtonText)
        .SetSelectionColor(kSelectionColor);
    input.Background().SetColor(kTransparent);

    GameMessageBarTextFit::ApplyAutoSizeRange(input.TextLabel());
    GameMessageBarTextFit::ApplyAutoSizeRange(input.Placeholder());
    // Must follow ApplyAutoSizeRange, which sets the full text colour and would undo the faded
    // one.
    input.Placeholder().SetItalic().SetColor(kPlaceholderColor);
    TarvoDialogScaffold::SetCaption(input.Placeholder(), std::move(placeholder));
    return input;
}

}  // namespace vintaro
