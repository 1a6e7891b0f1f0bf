// The colours and text style of a cell in one state.
#pragma once

#include "base/color.h"

namespace vintaro {

/// Default-constructed, it is the entry for a state that the colour table lacks.
struct HexaTextAttr {
    /// The rim.
    Color Bg1Color = kBlack;
    /// The face.
    Color Bg2Color = kWhite;
    Color TextColor = kBlack;
    bool IsBold = false;
    bool IsItalic = false;
    bool IsUnderline = false;
    bool IsStrikethrough = false;

    bool operator==(const HexaTextAttr&) const = default;
};

/// Black or white, whichever can be read on `background`.
constexpr Color GetOppositeBlackWhiteColor(const Color& background) {
    return background.r + background.g + background.b > 1.5F ? kBlack : kWhite;
}

}  // namespace vintaro
