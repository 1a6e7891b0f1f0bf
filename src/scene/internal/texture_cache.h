// Keeps glyphs, corners and sprites as textures of exactly the size shown, since unscaled copies are both the sharpest
// and by far the fastest thing a software renderer does.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/font.h"
#include "platform/graphics.h"
#include "scene/sprite.h"

namespace vintaro::detail {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

/// Glyph sizes and horizontal positions are rounded to this many steps per pixel.
inline constexpr int kGlyphSteps = 4;

class TextureCache {
public:
    struct Entry {
        /// Null for a blank glyph.
        std::unique_ptr<Texture> texture;
        /// Of a glyph, as in GlyphImage.
        int left = 0;
        int top = 0;
        /// Of a sprite: its address may be reused once this has expired.
        std::weak_ptr<const void> source;
        size_t bytes = 0;
        uint64_t lastPicture = 0;
    };

    /// `size` and `offset` are in steps.
    const Entry& GlyphOf(Graphics& graphics, char32_t character, FontStyle style, int size, int offset);
    /// A white square of `side` pixels with the corner of a line that runs `thickness` deep along a rounded edge.
    const Texture& CornerOf(Graphics& graphics, Corner corner, int side, int radius, int thickness);
    const Texture& SpriteOf(Graphics& graphics, const Sprite& sprite, PixelSize size);

    /// When the cache has grown too large, drops what this picture did not use.
    void EndPicture();

private:
    enum class Kind : uint8_t { Glyph, Corner, Sprite };
    struct Key {
        Kind kind;
        uintptr_t subject;
        int first;
        int second;
        int third;

        auto operator<=>(const Key&) const = default;
    };

    Entry* Find(const Key& key);
    Entry& Store(Graphics& graphics, const Key& key, const Bitmap& bitmap);

    std::map<Key, Entry> entries_;
    size_t bytes_ = 0;
    uint64_t picture_ = 0;
};

}  // namespace vintaro::detail
