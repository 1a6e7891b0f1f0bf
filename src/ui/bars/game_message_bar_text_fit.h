// The one type scale of the thin bars above the board, and the text styles made from it.
#pragma once

#include "scene/alignment.h"

namespace vintaro {

class Label;

namespace GameMessageBarTextFit {

/// The largest and the smallest size of a message.
float ScaledFontSizeMax();
float ScaledFontSizeMin();
/// The preferred size of a short caption, such as the code of a number set.
float RepresentationCodeFontSize();
float RepresentationTooltipFontSize();
/// One row of a bar dropdown's list.
float RepresentationDropdownItemHeight(float fontSize);
/// The preferred size, lowered to suit a low control.
float CaptionFontSizeForControlHeight(float preferredFontSize, float controlHeight);
bool NeedsHorizontalScroll(float preferredWidth, float viewportWidth, float epsilon = 1);

/// One dark, left-aligned line that may run past its rectangle. The other styles start from this one.
void ApplyBaseTextStyle(Label& label);
void ApplyAutoSizeRange(Label& label);
void LockToMinFontSize(Label& label);
/// Shrinks from `fontSize` until it fits, and is cut only when it has become tiny.
void ApplyRepresentationCaptionStyle(Label& label, Align alignment, float fontSize);

}  // namespace GameMessageBarTextFit
}  // namespace vintaro
