// Applies the palette to images, labels and controls.
#pragma once

#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {

class Button;
class Control;
class Dropdown;
class Image;
class Label;
class TextInput;

/// A button's face in each of its states, and its label.
struct ButtonColors {
    Color normal;
    Color hover;
    Color pressed;
    Color disabled;
    Color text;
};

/// A switch-like button that is off.
inline constexpr ButtonColors kSwitchedOffButtonColors{
    TarvoUiTheme::AppModeOffBackground, TarvoUiTheme::AppModeOffBackgroundHover,
    TarvoUiTheme::AppModeOffBackgroundPressed, TarvoUiTheme::AppModeOffBackground, TarvoUiTheme::AppModeOffText};
inline constexpr ButtonColors kTutorialNavButtonColors{
    TarvoUiTheme::TutorialNavButton, TarvoUiTheme::TutorialNavButtonHover, TarvoUiTheme::TutorialNavButtonPressed,
    TarvoUiTheme::TutorialNavButtonDisabled, TarvoUiTheme::ButtonText};

namespace TarvoUiStyles {

void ApplyPanelBackground(Image& image);
/// Drops the image's sprite.
void ApplySolidFill(Image& image, Color color);

void ApplyTitleLabel(Label& label);
void ApplyBodyLabel(Label& label);
void ApplyWarningLabel(Label& label);
void SetWordWrapping(Label& label, bool enable);

/// Rounds the button's image and makes it white, so that the tints show exactly these colours.
void ApplyButtonColors(Button& button, const ButtonColors& colors);
void ApplyActionButton(Button& button);
/// The focus ring marks the selected control, so its tint need not.
void SuppressKeyboardSelectionTint(Control& control);

/// Colours, frame, caret and selection.
void ApplyInputField(TextInput& input);
/// Lights the input's frame while it is selected. Call it once.
void WireInputFieldFocusBorder(TextInput& input);
/// Colours the face and the option list.
void ApplyDropdown(Dropdown& dropdown);

}  // namespace TarvoUiStyles

}  // namespace vintaro
