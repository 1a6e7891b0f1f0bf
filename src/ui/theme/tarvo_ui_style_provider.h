// Holds the palette in use and tells the screens when to apply it again.
#pragma once

#include <string>
#include <string_view>

#include "base/event.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {

/// The defaults are the classic palette.
struct TarvoUiPalette {
    Color PanelBackground = TarvoUiTheme::PanelBackground;
    Color PanelBackgroundSemiTransparent = TarvoUiTheme::PanelBackgroundSemiTransparent;
    Color ModalOverlay = TarvoUiTheme::ModalOverlay;
    Color TitleText = TarvoUiTheme::TitleText;
    Color BodyText = TarvoUiTheme::BodyText;
    Color BodyTextDim = TarvoUiTheme::BodyTextDim;
    Color WarningText = TarvoUiTheme::WarningText;
    Color ButtonBackground = TarvoUiTheme::ButtonBackground;
    Color ButtonBackgroundHover = TarvoUiTheme::ButtonBackgroundHover;
    Color ButtonBackgroundPressed = TarvoUiTheme::ButtonBackgroundPressed;
    Color ButtonBackgroundDisabled = TarvoUiTheme::ButtonBackgroundDisabled;
    Color ButtonText = TarvoUiTheme::ButtonText;
    Color ButtonBorder = TarvoUiTheme::ButtonBorder;
    Color FieldBackground = TarvoUiTheme::FieldBackground;
    Color FieldBorder = TarvoUiTheme::FieldBorder;
    Color FieldText = TarvoUiTheme::FieldText;

    float ButtonMinHeightStandard = TarvoUiTheme::ButtonMinHeightStandard;
    float FontSizeTitle = TarvoUiTheme::FontSizeTitle;
    float FontSizeBody = TarvoUiTheme::FontSizeBody;
    float FontSizeButton = TarvoUiTheme::FontSizeButton;
    float FontSizeRadio = TarvoUiTheme::FontSizeRadio;
    float FontSizeTree = TarvoUiTheme::FontSizeTree;
    float FontSizeMessage = TarvoUiTheme::FontSizeMessage;

    bool operator==(const TarvoUiPalette&) const = default;
};

namespace TarvoUiStyleProvider {

inline constexpr std::string_view DefaultStyleCode = "classic";

TarvoUiPalette Current();
std::string CurrentStyleCode();
Event<>& ThemeChanged();

/// Takes over what the toolkit needs of the game settings. The classic style is the only one, so theirs is not read.
/// Fires nothing.
void ApplyFromGameSettings(float minimalYXRatioPercent);
/// Fires ThemeChanged.
void ApplyAndRefresh();

}  // namespace TarvoUiStyleProvider

}  // namespace vintaro
