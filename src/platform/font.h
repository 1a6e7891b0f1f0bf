// The game's typeface: Inter, with DejaVu Sans for the characters that it lacks.
#pragma once

#include <memory>

#include "platform/bitmap.h"

namespace vintaro {

struct FontStyle {
    bool bold = false;
    bool italic = false;

    bool operator==(const FontStyle&) const = default;
};

struct GlyphImage {
    /// White, with the coverage as alpha; empty for a blank.
    Bitmap bitmap;
    /// From the pen position on the baseline to the bitmap's left edge, and up to its top edge.
    int left = 0;
    int top = 0;
};

/// Measures are fractions of the font size, so text takes the same room at every resolution.
class Font {
public:
    /// Throws when the font files are missing.
    static std::unique_ptr<Font> Open();
    virtual ~Font() = default;

    /// Above and below the baseline, both positive; their sum is the height of a line.
    virtual float Ascent() = 0;
    virtual float Descent() = 0;
    virtual float Advance(char32_t character, FontStyle style) = 0;

    /// `offsetX` is the fraction of a pixel by which the pen stands right of a whole one.
    virtual GlyphImage Rasterize(char32_t character, FontStyle style, float pixelSize, float offsetX) = 0;
};

}  // namespace vintaro
