/*
 * Renders a single centred line of black text into a white bitmap. The text is laid out twice:
 * once at the full font size to measure it, then at the size that the measured width allows. Each
 * glyph is then rasterised on its own and blended into the strip by Darken.
 */
#include "scene/text_picture.h"

#include <cmath>

#include "base/numeric.h"
#include "scene/internal/text_layout.h"
#include "scene/internal/typeface.h"

namespace vintaro {

namespace {

// Multiplies the paper by what the ink lets through: alpha 128 on white leaves 255 * 127 / 255 =
// 127. Only red is read and then written to all three channels, so the paper has to be grey. The
// loop bounds clip ink that hangs over any edge.
void Darken(Bitmap& paper, const Bitmap& ink, int left, int top) {
    for (int y = std::max(0, -top); y < ink.size.height && top + y < paper.size.height; ++y) {
        for (int x = std::max(0, -left); x < ink.size.width && left + x < paper.size.width; ++x) {
            Rgba& pixel = paper.At(left + x, top + y);
            pixel.r = pixel.g = pixel.b = static_cast<uint8_t>(pixel.r * (255 - ink.At(x, y).a) / 255);
        }
    }
}

}  // namespace

Bitmap RenderTextStrip(std::string_view text, PixelSize size, float sideInset, float fontSize, float minFontSize) {
    const Vec2 area{static_cast<float>(size.width), static_cast<float>(size.height)};
    const detail::StyledText styled = detail::PlainText(text, {});
    const float fullWidth = detail::LayOutText(styled, fontSize, std::nullopt, 0).size.x;
    const float shrink = fullWidth > 0 ? (area.x - 2 * sideInset) / fullWidth : 1;
    // With a width of 200, insets of 10 and a full width of 360, shrink is 0.5 and size 40 becomes
    // 20. A minimum of 24 would win over that, and the line then runs past the insets. Short text
    // gives a shrink above 1, which the clamp holds at fontSize.
    const auto layout = detail::LayOutText(styled, Clamp(fontSize * shrink, minFontSize, fontSize), std::nullopt, 0);

    Bitmap strip(size, {255, 255, 255, 255});
    const Vec2 corner = (area - layout.size) / 2;
    for (const detail::TextLine& line : layout.lines) {
        for (const detail::PlacedGlyph& glyph : line.glyphs) {
            const float pen = corner.x + glyph.x;
            // The fraction of the pen position goes into the rasterised shape and the whole part
            // into its place: 12.3 draws a glyph shifted by 0.3 at column 12. Baselines are
            // rounded to whole rows instead.
            const GlyphImage image =
                detail::Typeface().Rasterize(glyph.character, {}, glyph.size, pen - std::floor(pen));
            Darken(strip, image.bitmap, FloorToInt(pen) + image.left, RoundToInt(corner.y + line.baseline) - image.top);
        }
    }
    return strip;
}

}  // namespace vintaro
