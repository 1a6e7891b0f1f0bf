// Pictures in memory, and their file formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vintaro {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

/// Not premultiplied.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Rgba&) const = default;
};

/// Row 0 is the top.
struct Bitmap {
    Bitmap() = default;
    explicit Bitmap(PixelSize size, Rgba fill = {})
        : size(size), pixels(static_cast<size_t>(size.width) * size.height, fill) {}

    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * size.width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * size.width + x]; }

    PixelSize size;
    std::vector<Rgba> pixels;
};

/// No picture with a longer side is decoded.
inline constexpr int kMaxPictureSide = 4096;

bool IsSvg(std::string_view bytes);
/// The size that a PNG, JPEG or SVG declares, read without decoding its pixels.
std::optional<PixelSize> ProbePictureSize(std::string_view bytes);
/// A PNG, JPEG or SVG at its own size. Nothing for any other, damaged or oversized picture.
std::optional<Bitmap> DecodePicture(std::string_view bytes);
/// Draws an SVG as large as fits into `box`, keeping its shape.
std::optional<Bitmap> RasterizeSvg(std::string_view svg, PixelSize box);
std::string EncodePng(const Bitmap& bitmap);

}  // namespace vintaro
