/*
 * Looks textures up by kind, subject and exact dimensions, and creates them on a miss. Each lookup
 * or store stamps the entry with the current picture number, and EndPicture uses those stamps to
 * decide what may go once the budget is exceeded. Entries live in map nodes, so a returned
 * reference survives later insertions, but it should not be kept beyond EndPicture.
 */
#include "scene/internal/texture_cache.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "scene/internal/typeface.h"

namespace vintaro::detail {

namespace {

constexpr size_t kBudgetBytes = size_t{8} << 20;
/// What a texture costs besides its pixels, roughly.
constexpr size_t kEntryBytes = 512;

// Computes every corner as the top left one and mirrors only the position written to.
Bitmap DrawCorner(Corner corner, int side, float radius, float thickness) {
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    Bitmap bitmap({side, side});
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const float x = static_cast<float>(column) + 0.5F;
            const float y = static_cast<float>(row) + 0.5F;
            // Depth is the distance inwards from the outline: from the arc inside the radius
            // square, from the nearer straight side elsewhere.
            const float depth = x < radius && y < radius ? radius - std::hypot(radius - x, radius - y) : std::min(x, y);
            // The outer shape minus the inner one, each with an edge one pixel soft. At thickness
            // 2, depths of 0.5 and 1.5 are opaque and 2.5 is clear.
            const float coverage = Clamp01(depth + 0.5F) - Clamp01(depth - thickness + 0.5F);
            bitmap.At(right ? side - 1 - column : column, bottom ? side - 1 - row : row) = {255, 255, 255,
                                                                                            ColorByte(coverage)};
        }
    }
    return bitmap;
}

}  // namespace

const TextureCache::Entry& TextureCache::GlyphOf(Graphics& graphics, char32_t character, FontStyle style, int size,
                                                 int offset) {
    // The two style flags are packed into one number from 0 to 3.
    const Key key{Kind::Glyph, character, size, offset, (style.bold ? 1 : 0) + (style.italic ? 2 : 0)};
    if (const Entry* known = Find(key)) return *known;
    const GlyphImage image = Typeface().Rasterize(character, style, static_cast<float>(size) / kGlyphSteps,
                                                  static_cast<float>(offset) / kGlyphSteps);
    Entry& entry = Store(graphics, key, image.bitmap);
    entry.left = image.left;
    entry.top = image.top;
    return entry;
}

const Texture& TextureCache::CornerOf(Graphics& graphics, Corner corner, int side, int radius, int thickness) {
    const Key key{Kind::Corner, static_cast<uintptr_t>(corner), side, radius, thickness};
    if (const Entry* known = Find(key)) return *known->texture;
    const Bitmap bitmap = DrawCorner(corner, side, static_cast<float>(radius), static_cast<float>(thickness));
    return *Store(graphics, key, bitmap).texture;
}

const Texture& TextureCache::SpriteOf(Graphics& graphics, const Sprite& sprite, PixelSize size) {
    const std::weak_ptr<const void> source = sprite.Identity();
    const Key key{Kind::Sprite, reinterpret_cast<uintptr_t>(source.lock().get()), size.width, size.height, 0};
    // The key holds only an address, so a hit counts only while the sprite's source is alive;
    // otherwise another one may have taken its place.
    if (const Entry* known = Find(key); known != nullptr && !known->source.expired()) return *known->texture;
    Entry& entry = Store(graphics, key, sprite.Render(size));
    // Store leaves this field alone. Without the update, a replaced entry would keep its expired
    // source and be rendered again on each call.
    entry.source = source;
    return *entry.texture;
}

void TextureCache::EndPicture() {
    if (bytes_ > kBudgetBytes) {
        // What this picture used stays, even if that alone exceeds the budget.
        std::erase_if(entries_, [this](const auto& item) { return item.second.lastPicture != picture_; });
        bytes_ = 0;
        for (const auto& [key, entry] : entries_) bytes_ += entry.bytes;
    }
    ++picture_;
}

TextureCache::Entry* TextureCache::Find(const Key& key) {
    const auto known = entries_.find(key);
    if (known == entries_.end()) return nullptr;
    known->second.lastPicture = picture_;
    return &known->second;
}

TextureCache::Entry& TextureCache::Store(Graphics& graphics, const Key& key, const Bitmap& bitmap) {
    auto texture = bitmap.pixels.empty() ? nullptr : graphics.CreateTexture(bitmap, TextureFilter::Linear);
    Entry& entry = entries_[key];
    // Zero for a new entry; for a replaced one this takes its old size out of the total.
    bytes_ -= entry.bytes;
    entry.texture = std::move(texture);
    entry.bytes = kEntryBytes + bitmap.pixels.size() * sizeof(Rgba);
    entry.lastPicture = picture_;
    bytes_ += entry.bytes;
    return entry;
}

}  // namespace vintaro::detail
