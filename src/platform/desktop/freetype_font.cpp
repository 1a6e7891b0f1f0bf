// The Font of platform/font.h, through FreeType.
#include <array>
#include <stdexcept>
#include <unordered_map>

#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>
#include <freetype/ftoutln.h>

#include "base/numeric.h"
#include "platform/font.h"

namespace vintaro {
namespace {

/// Regular, italic, bold and bold italic, then the regular and bold faces for what those lack.
constexpr std::array kFaceFiles{
    VINTARO_INTER_DIR "/Inter-Regular.otf", VINTARO_INTER_DIR "/Inter-Italic.otf",
    VINTARO_INTER_DIR "/Inter-Bold.otf",    VINTARO_INTER_DIR "/Inter-BoldItalic.otf",
    VINTARO_DEJAVU_DIR "/DejaVuSans.ttf",   VINTARO_DEJAVU_DIR "/DejaVuSans-Bold.ttf",
};
// Also the number of styles with a glyph cache of their own.
constexpr size_t kFirstFallbackFace = 4;

/// FreeType counts lengths in 64ths of a pixel.
constexpr float kSubpixels = 64;

// Follows the order of kFaceFiles: bold italic is 2 + 1 = 3. The result also picks the cache in
// glyphs_, so it must stay below kFirstFallbackFace.
size_t MainFaceOf(FontStyle style) {
    return (style.bold ? 2 : 0) + (style.italic ? 1 : 0);
}

// Metrics are in ems and do not depend on a pixel size; only Rasterize sets a size, on a face that
// many glyphs share.
class FreeTypeFont final : public Font {
public:
    FreeTypeFont() {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType could not be started");
        library_.reset(library);
        // Opens the regular face now, so that a missing main font fails in Font::Open; the other
        // faces are opened on first use.
        Face(0);
    }

    float Ascent() override { return InEms(Face(0), Face(0)->ascender); }
    // FreeType gives the descender as negative below the baseline; this returns it as a positive
    // depth.
    float Descent() override { return -InEms(Face(0), Face(0)->descender); }
    float Advance(char32_t character, FontStyle style) override { return Find(character, style).advance; }

    GlyphImage Rasterize(char32_t character, FontStyle style, float pixelSize, float offsetX) override {
        const Glyph& glyph = Find(character, style);
        // Set on each call, as the face may still have the size of another glyph. A width of 0
        // follows the height, and a resolution of 0 means 72 dpi, where a point is a pixel: 16.5
        // pixels are passed as 1056.
        if (FT_Set_Char_Size(glyph.face, 0, RoundToInt(pixelSize * kSubpixels), 0, 0) != 0) return {};
        // Light hinting sharpens horizontal edges without changing any width.
        if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return {};
        FT_GlyphSlot slot = glyph.face->glyph;
        // Must come before rendering, so that a part of a pixel shows in the coverage: an offset
        // of 0.25 moves the outline by 16 units.
        FT_Outline_Translate(&slot->outline, RoundToInt(offsetX * kSubpixels), 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return {};

        const FT_Bitmap& coverage = slot->bitmap;
        const PixelSize size{static_cast<int>(coverage.width), static_cast<int>(coverage.rows)};
        GlyphImage image{Bitmap(size), slot->bitmap_left, slot->bitmap_top};
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                // Rows lie pitch bytes apart, which can be more than the width. The coverage
                // becomes the alpha of a white pixel.
                image.bitmap.At(x, y) = {255, 255, 255, coverage.buffer[y * coverage.pitch + x]};
            }
        }
        return image;
    }

private:
    struct Glyph {
        FT_Face face = nullptr;
        FT_UInt index = 0;
        float advance = 0;
    };

    static float InEms(FT_Face face, FT_Long units) {
        return static_cast<float>(units) / static_cast<float>(face->units_per_EM);
    }

    FT_Face Face(size_t number) {
        FT_Face& face = faces_.at(number);
        if (face == nullptr && FT_New_Face(library_.get(), kFaceFiles.at(number), 0, &face) != 0) {
            throw std::runtime_error(std::string("Cannot open the font ") + kFaceFiles.at(number));
        }
        return face;
    }

    // The returned reference stays valid when the cache grows, since an unordered_map does not
    // move its elements. A null face marks an entry not yet filled, so if opening a face throws,
    // the next call tries again.
    const Glyph& Find(char32_t character, FontStyle style) {
        Glyph& glyph = glyphs_.at(MainFaceOf(style))[character];
        if (glyph.face != nullptr) return glyph;

        FT_Face face = Face(MainFaceOf(style));
        // Index 0 is the font's missing glyph. The fallbacks have no italics: bold italic turns to
        // face 5, italic to face 4. If that lacks the character too, its own missing glyph is
        // used.
        if (FT_Get_Char_Index(face, character) == 0) face = Face(kFirstFallbackFace + (style.bold ? 1 : 0));
        const FT_UInt index = FT_Get_Char_Index(face, character);
        FT_Fixed advance = 0;
        // Unscaled, the advance comes in font units and needs no size set on the face: 1024 units
        // of 2048 per em give 0.5.
        FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance);
        glyph = {face, index, InEms(face, advance)};
        return glyph;
    }

    /// Owns the faces too.
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library_{nullptr, FT_Done_FreeType};
    std::array<FT_Face, kFaceFiles.size()> faces_{};
    std::array<std::unordered_map<char32_t, Glyph>, kFirstFallbackFace> glyphs_;
};

}  // namespace

std::unique_ptr<Font> Font::Open() {
    return std::make_unique<FreeTypeFont>();
}

}  // namespace vintaro
