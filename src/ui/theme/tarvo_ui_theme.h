// The colours and layout constants that every screen is built from.
#pragma once

#include "base/color.h"

namespace vintaro::TarvoUiTheme {

// Colour components run from 0 to 1. TarvoUiPalette takes many of these constants as its defaults,
// and TarvoUiStyleProvider::Current returns just those defaults, so a value changed here reaches
// the code that asks for the palette as well as the code that reads the constant.
inline constexpr Color PanelBackground{0.102F, 0.157F, 0.251F};
// Derived, so it follows a change of PanelBackground.
inline constexpr Color PanelBackgroundSemiTransparent = PanelBackground.WithAlpha(0.85F);
// The backdrop of a modal box: black at 65 %, through which the screen beneath stays visible.
inline constexpr Color ModalOverlay = kBlack.WithAlpha(0.65F);
inline constexpr Color BrandCurtainBackground = Color::FromHex(0xFFDD00);

inline constexpr Color TitleText{0.95F, 0.95F, 0.95F};
inline constexpr Color BodyText{0.92F, 0.92F, 0.92F};
inline constexpr Color BodyTextDim{0.78F, 0.78F, 0.80F};
// Not a member of TarvoUiPalette, so users read it from here.
inline constexpr Color RadioOptionDisabled{0.48F, 0.50F, 0.54F};
inline constexpr Color WarningText{1, 0.7F, 0.3F};
/// Light enough to be read on PanelBackground.
inline constexpr Color ErrorText{1, 0.47F, 0.44F};

// The four faces of an action button. ApplyButtonColors sets them as tints over a white image,
// which is why they are full colours and not factors.
inline constexpr Color ButtonBackground = Color::FromHex(0xCEE397);
inline constexpr Color ButtonBackgroundHover{0.78F, 0.92F, 0.38F};
inline constexpr Color ButtonBackgroundPressed{0.62F, 0.78F, 0.25F};
// The fourth component is the alpha, so a disabled button also lets some of the panel through.
inline constexpr Color ButtonBackgroundDisabled{0.55F, 0.60F, 0.45F, 0.6F};
inline constexpr Color ButtonText{0.165F, 0.165F, 0.165F};
inline constexpr Color ButtonBorder{0.353F, 0.431F, 0.275F};

// kSwitchedOffButtonColors uses this for the normal and the disabled state alike, so the face of a
// switched-off button does not change when it is disabled.
inline constexpr Color AppModeOffBackground{0.45F, 0.47F, 0.50F};
inline constexpr Color AppModeOffBackgroundHover{0.52F, 0.54F, 0.57F};
inline constexpr Color AppModeOffBackgroundPressed{0.36F, 0.38F, 0.41F};
inline constexpr Color AppModeOffText{0.78F, 0.79F, 0.81F};

// Hover is lighter and pressed darker than the normal face: red goes from 0xBF up to 0xD2 or down
// to 0xA0.
inline constexpr Color TutorialNavButton = Color::FromHex(0xBFBFFF);
inline constexpr Color TutorialNavButtonHover = Color::FromHex(0xD2D2FF);
inline constexpr Color TutorialNavButtonPressed = Color::FromHex(0xA0A0E6);
inline constexpr Color TutorialNavButtonDisabled = TutorialNavButton.WithAlpha(0.6F);

// Darker than PanelBackground, so that a field stands out as a hollow in its panel.
inline constexpr Color FieldBackground{0.071F, 0.110F, 0.176F};
// Also the border of a modal box, and the colour towards which a dropdown's highlighted option is
// mixed.
inline constexpr Color FieldBorder{0.353F, 0.416F, 0.502F};
// Read directly by WireInputFieldFocusBorder, as the palette has no entry for it.
inline constexpr Color FieldBorderFocused{0.75F, 0.88F, 1};
inline constexpr Color FieldText{0.92F, 0.92F, 0.92F};
// Must stay translucent for whatever lies behind the selection to show through.
inline constexpr Color FieldSelection{0.35F, 0.55F, 0.95F, 0.45F};

/// Tooltips and option lists that open over the play screen.
inline constexpr Color PopupBackground{0.94F, 0.98F, 0.94F, 0.98F};
// The colour of ButtonBackgroundHover at 85 %, but written out, so a change there has to be
// repeated here.
inline constexpr Color PopupHighlight{0.78F, 0.92F, 0.38F, 0.85F};

inline constexpr Color KeyboardFocusRingColor{1, 0.92F, 0.35F};
// Derived from the focus ring, so the two change together.
inline constexpr Color DragArmedBackground = KeyboardFocusRingColor.WithAlpha(0.9F);

// Percent of the column's height; the horizontal padding and the menu width are of its width.
inline constexpr float DialogButtonHeightPercent = 7;
inline constexpr float DialogControlSpacingPercent = 1;
inline constexpr float DialogTreeViewportHeightPercent = 40;
inline constexpr float DialogContextMenuWidthPercent = 100;
// Also limits the confirm box: in a column 2000 units high it may take 1400, and SizeMessage
// subtracts padding, spacing and buttons from that to find the room for the text.
inline constexpr float DialogContextMenuMaxHeightPercent = 70;
inline constexpr float DialogPanelPaddingVerticalPercent = 4;
// Of the width: 3.5 % of a column 1000 wide is 35.
inline constexpr float DialogPanelPaddingHorizontalPercent = 3.5F;
inline constexpr float DialogLabelRowHeightPercent = 4;
inline constexpr float DialogTitleRowHeightPercent = 5;
inline constexpr float DialogInputFieldHeightPercent = 3.5F;
inline constexpr float DialogMessageHeightPercent = 5;
inline constexpr float DialogTreeRowHeightPercent = 3.5F;
inline constexpr float DialogRadioButtonSizePercent = 4;
inline constexpr float DialogLogoHeightPercent = 22;
inline constexpr float DialogScrollBodyHeightPercent = 18;

// Font sizes of dialogs, relative to a control's height and to each other.
inline constexpr float DialogFontHeightRatio = 0.32F;
inline constexpr float DialogBodyFontSizeOverButton = 2;
// The two factors multiply: with a button text of 20, a body of 40 gives a title of 80.
inline constexpr float DialogTitleFontSizeOverBody = 2;

// Buttons. Lengths from here on are canvas units.
inline constexpr float ButtonCornerRadius = 6;
// Used for the faces of buttons and for the panel of a modal box.
inline constexpr float ButtonCornerRadiusLarge = 14;
// The default of the palette's member of the same name; the three heights below are separate
// constants and do not follow it.
inline constexpr float ButtonMinHeightStandard = 56;
inline constexpr float ButtonMinHeightMenu = 56;
inline constexpr float ButtonMinHeightPanel = 56;
inline constexpr float ButtonMinHeightOverlay = 56;
inline constexpr float ButtonSpacing = 10;

// Rows of the library tree.
inline constexpr float TreeItemHeightCompact = 28;
inline constexpr float TreeRowExtraPadding = 8;
inline constexpr float TreeRowHeightScale = 2.25F;
inline constexpr float TreeViewportVisibleRows = 8;
inline constexpr float TreeViewportHeightScale = 2;
// Two thirds, to the precision of a float.
inline constexpr float TreeViewportHeightFactor = 0.6666667F;

// Radio buttons.
inline constexpr float RadioButtonOuterSize = 40;
// As a share of RadioButtonOuterSize this makes a dot of 40 * 0.42 = 16.8.
inline constexpr float RadioButtonInnerDotRatio = 0.42F;

// Corners and borders.
inline constexpr float FieldCornerRadius = 4;
// Input fields and dropdowns take this radius through TarvoUiStyles; the panel of a modal box
// takes ButtonCornerRadiusLarge.
inline constexpr float ConfirmBoxCornerRadius = 8;
inline constexpr float BorderWidth = 1;
// Shared by the modal box, input fields and dropdowns, so a change shows on all three.
inline constexpr float BorderWidthOverlay = 2;

// Inner margins of panels.
inline constexpr float PanelPaddingH = 16;
inline constexpr float PanelPaddingTop = 16;
inline constexpr float PanelPaddingBottom = 16;
inline constexpr float PanelPaddingSettingsH = 40;
inline constexpr float PanelPaddingSettingsTop = 80;
inline constexpr float PanelPaddingSettingsBottom = 80;

// Base font sizes, before the density scales them.
inline constexpr float FontSizeTitle = 36;
// Unlike the other sizes in this group it has no entry in TarvoUiPalette.
inline constexpr float FontSizeHeader = 40;
inline constexpr float FontSizeBody = 22;
inline constexpr float FontSizeMessage = 14;
inline constexpr float FontSizeButton = 22;
inline constexpr float FontSizeTree = 16;
inline constexpr float FontSizeRadio = 16;

}  // namespace vintaro::TarvoUiTheme
