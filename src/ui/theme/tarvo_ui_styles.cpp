/*
 * Reads the current palette at the time of each call and writes its colours into the given widget.
 * Nothing is remembered here, so a changed palette shows after the functions are called again; the
 * exception is the focus border, whose listeners ask for the palette at each event. Fields and
 * dropdowns share ApplyFieldFrame, and action buttons go through ApplyButtonColors.
 */
#include "ui/theme/tarvo_ui_styles.h"

#include <algorithm>

#include "base/numeric.h"
#include "scene/button.h"
#include "scene/dropdown.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"
#include "ui/metrics/mobile_ui_dpi_scale.h"
#include "ui/theme/tarvo_ui_style_provider.h"

namespace vintaro::TarvoUiStyles {

namespace {

using TarvoUiStyleProvider::Current;

// The minimum holds up to a scale of 2, where 1.5 * 2 gives 3; a scale of 4 gives 6.
constexpr int kMinCaretWidth = 3;
constexpr float kCaretWidthPerScale = 1.5F;
/// How far a dropdown's highlighted option is moved from the field's colour towards its border's.
constexpr float kOptionHighlight = 0.55F;

// Sets the fill and corners along with the border, so a change of focus can redraw the frame with
// this one call.
void ApplyFieldFrame(Image& image, Color border) {
    image.SetColor(Current().FieldBackground)
        .SetCornerRadius(TarvoUiTheme::ConfirmBoxCornerRadius)
        .SetBorder(TarvoUiTheme::BorderWidthOverlay, border);
}

}  // namespace

void ApplyPanelBackground(Image& image) {
    image.SetColor(Current().PanelBackground);
}

void ApplySolidFill(Image& image, Color color) {
    // The sprite goes first, so that the colour fills a plain rectangle and not a picture's shape.
    image.SetSprite({}).SetColor(color);
}

void ApplyTitleLabel(Label& label) {
    label.SetColor(Current().TitleText);
}

void ApplyBodyLabel(Label& label) {
    label.SetColor(Current().BodyText);
}

void ApplyWarningLabel(Label& label) {
    label.SetColor(Current().WarningText);
}

void SetWordWrapping(Label& label, bool enable) {
    label.SetWrapping(enable);
}

void ApplyButtonColors(Button& button, const ButtonColors& colors) {
    // The target may be missing or something other than an Image. The cast then gives null and the
    // face is left as it is, but the tints and the label's colour are still set.
    auto* face = dynamic_cast<Image*>(button.Target());
    if (face != nullptr) face->SetColor(kWhite).SetCornerRadius(TarvoUiTheme::ButtonCornerRadiusLarge);
    // Selected equals normal, so a button that holds the focus after a click does not stay lit.
    button.SetTints({.normal = colors.normal,
                     .highlighted = colors.hover,
                     .pressed = colors.pressed,
                     .selected = colors.normal,
                     .disabled = colors.disabled});
    if (auto* label = button.Object().GetInChildren<Label>()) label->SetColor(colors.text);
}

void ApplyActionButton(Button& button) {
    const TarvoUiPalette palette = Current();
    ApplyButtonColors(button, {palette.ButtonBackground, palette.ButtonBackgroundHover, palette.ButtonBackgroundPressed,
                               palette.ButtonBackgroundDisabled, palette.ButtonText});
}

// Copies the normal tint of this moment, so call it after the control's colours are set; a later
// SetTints replaces the result.
void SuppressKeyboardSelectionTint(Control& control) {
    Tints tints = control.GetTints();
    tints.selected = tints.normal;
    control.SetTints(tints);
}

void ApplyInputField(TextInput& input) {
    const TarvoUiPalette palette = Current();
    ApplyFieldFrame(input.Background(), palette.FieldBorder);
    input.TextLabel().SetColor(palette.FieldText);
    input.Placeholder().SetColor(palette.BodyTextDim.WithAlpha(0.6F)).SetItalic();
    const int caretWidth = std::max(kMinCaretWidth, RoundToInt(kCaretWidthPerScale * MobileUiDpiScale::ComputeScale()));
    input.SetCaret(static_cast<float>(caretWidth), kWhite).SetSelectionColor(TarvoUiTheme::FieldSelection);
}

// Each call adds another pair of listeners. They hold the input by reference and belong to its own
// events.
void WireInputFieldFocusBorder(TextInput& input) {
    input.selected.Listen([&input] { ApplyFieldFrame(input.Background(), TarvoUiTheme::FieldBorderFocused); });
    // Asks for the palette when the focus leaves, not when the listener is added.
    input.deselected.Listen([&input] { ApplyFieldFrame(input.Background(), Current().FieldBorder); });
}

void ApplyDropdown(Dropdown& dropdown) {
    const TarvoUiPalette palette = Current();
    ApplyFieldFrame(dropdown.Background(), palette.FieldBorder);
    dropdown.Caption().SetColor(palette.FieldText);
    dropdown.Arrow().SetColor(palette.BodyTextDim);

    // Starts from the dropdown's present style, so that fields not set here keep their values.
    DropdownListStyle list = dropdown.ListStyle();
    list.cornerRadius = TarvoUiTheme::ConfirmBoxCornerRadius;
    list.background = palette.FieldBackground;
    list.border = palette.FieldBorder;
    list.text = palette.FieldText;
    // Red, for example, goes from 0.071 towards 0.353 and ends at 0.071 + 0.55 * 0.282, about
    // 0.226.
    list.highlight = Lerp(palette.FieldBackground, palette.FieldBorder, kOptionHighlight);
    dropdown.SetListStyle(list);
}

}  // namespace vintaro::TarvoUiStyles
