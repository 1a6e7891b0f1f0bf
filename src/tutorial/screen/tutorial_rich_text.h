// Keeps the highlighted passages of a tutorial text in the label's own colour.
#pragma once

#include <string>
#include <string_view>

#include "base/color.h"

namespace vintaro::TutorialRichText {

/// Puts a colour tag around the inside of every <mark=...>...</mark>.
std::string KeepStandardFontInsideMark(std::string_view text, Color fontColor);
/// "#RRGGBB".
std::string ColorToTagHex(Color color);

}  // namespace vintaro::TutorialRichText
