/*
 * Wraps an immutable picture source in a handle whose copies share it. Decoding keeps an SVG as
 * text and anything else as pixels, and Render produces a bitmap of the wanted size on each call,
 * without caching it. Load adds a cache by path on top of Decode.
 */
#include "scene/sprite.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "base/numeric.h"
#include "base/resources.h"
#include "base/runtime.h"
#include "scene/internal/resample.h"

namespace vintaro {

/// Holds either an SVG or a bitmap.
struct Sprite::Source {
    PixelSize size;
    // Render takes the SVG path whenever this is not empty.
    std::string svg;
    Bitmap bitmap;
    Scaling scaling = Scaling::Smooth;
};

namespace {

struct LoadedSprites {
    std::map<std::string, Sprite, std::less<>> byPath;
};

// The rasteriser keeps a picture's shape. For any other shape it draws larger, and the result is squeezed.
Bitmap RenderSvg(const std::string& svg, PixelSize own, PixelSize size) {
    // The larger ratio makes the drawing cover the target: 100 x 50 drawn for 100 x 100 has ratios
    // 1 and 2, so it covers 200 x 100. It is then drawn at up to twice that, and Resample squeezes
    // it.
    const double scale =
        std::max(static_cast<double>(size.width) / own.width, static_cast<double>(size.height) / own.height);
    const PixelSize cover{RoundToInt(own.width * scale), RoundToInt(own.height * scale)};
    const PixelSize box = cover == size ? size
                                        : PixelSize{std::min(2 * cover.width, kMaxPictureSide),
                                                    std::min(2 * cover.height, kMaxPictureSide)};
    const std::optional<Bitmap> drawn = RasterizeSvg(svg, box);
    return drawn ? detail::Resample(*drawn, size, Scaling::Smooth) : Bitmap(size);
}

}  // namespace

Sprite Sprite::Load(std::string_view resourcePath) {
    auto& loaded = Runtime::Service<LoadedSprites>().byPath;
    if (const auto known = loaded.find(resourcePath); known != loaded.end()) return known->second;
    const std::optional<std::string> bytes = Resources::Load(resourcePath);
    // A missing or unreadable picture is cached as an empty sprite too, so later calls do not try
    // again.
    return loaded.emplace(resourcePath, bytes ? Decode(*bytes) : Sprite()).first->second;
}

Sprite Sprite::Decode(std::string_view bytes) {
    if (!IsSvg(bytes)) {
        std::optional<Bitmap> bitmap = DecodePicture(bytes);
        return bitmap ? FromBitmap(std::move(*bitmap)) : Sprite();
    }
    const std::optional<PixelSize> size = ProbePictureSize(bytes);
    // RenderSvg divides by both sides, so neither may be zero.
    if (!size || size->width <= 0 || size->height <= 0) return {};
    return Sprite(std::make_shared<Source>(Source{*size, std::string(bytes), {}, Scaling::Smooth}));
}

Sprite Sprite::FromBitmap(Bitmap bitmap, Scaling scaling) {
    if (bitmap.pixels.empty()) return {};
    const PixelSize size = bitmap.size;
    return Sprite(std::make_shared<Source>(Source{size, {}, std::move(bitmap), scaling}));
}

PixelSize Sprite::Size() const {
    return source_ ? source_->size : PixelSize{};
}

Vec2 Sprite::WorldSize() const {
    if (!source_) return {};
    const Vec2 size{static_cast<float>(source_->size.width), static_cast<float>(source_->size.height)};
    // A picture of 200 x 100 becomes 1 x 0.5.
    return size / std::max(size.x, size.y);
}

Bitmap Sprite::Render(PixelSize size) const {
    // Even an empty sprite yields a bitmap of the requested size.
    if (!source_) return Bitmap(size);
    if (!source_->svg.empty()) return RenderSvg(source_->svg, source_->size, size);
    return detail::Resample(source_->bitmap, size, source_->scaling);
}

std::weak_ptr<const void> Sprite::Identity() const {
    // Being weak, it does not keep the picture alive. Decoding the same bytes twice gives two
    // identities.
    return source_;
}

}  // namespace vintaro
