// Breaks styled text into lines of placed glyphs. Positions run right and down from the block's top-left corner.
#pragma once

#include <optional>
#include <vector>

#include "base/geometry.h"
#include "scene/internal/styled_text.h"

namespace vintaro::detail {

/// Lengths that differ by less are the same: a text must fit the width that it asked for.
inline constexpr float kTextTolerance = 0.05F;

struct PlacedGlyph {
    char32_t character;
    size_t look;
    float size;
    /// From the start of its line.
    float x;
    float advance;
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float x = 0;
    float width = 0;
    float top = 0;
    float baseline = 0;
    float bottom = 0;
};

struct TextLayout {
    std::vector<TextLook> looks;
    std::vector<TextLine> lines;
    Vec2 size;
    float fontSize = 0;
    /// A word was too long for a line.
    bool brokeWord = false;
    bool cut = false;
};

/// `lineSpacing` is in percent of the font size.
TextLayout LayOutText(const StyledText& text, float fontSize, std::optional<float> wrapWidth, float lineSpacing);
/// Drops the lines and glyphs beyond an area, and marks each cut with an ellipsis.
void CutToFit(TextLayout& layout, Vec2 area);
/// Moves each line within the block: 0 is left, 1 is right.
void AlignLines(TextLayout& layout, float fraction);
/// Nothing sticks out of the area, and no word had to be broken.
bool FitsArea(const TextLayout& layout, Vec2 area);

/// The largest size in [smallest, largest] at which `fits` holds, to within `precision`; `smallest` where it holds
/// nowhere. It must hold at every size below one at which it holds.
template <typename Fits>
float LargestFittingSize(float smallest, float largest, float precision, const Fits& fits) {
    if (fits(largest)) return largest;
    while (largest - smallest > precision) {
        const float middle = (smallest + largest) / 2;
        (fits(middle) ? smallest : largest) = middle;
    }
    return smallest;
}

}  // namespace vintaro::detail
