// The picture formats of platform/bitmap.h, through SDL_image.
#include <algorithm>
#include <climits>

#include <SDL_image.h>

#include "base/numeric.h"
#include "base/text.h"
#include "platform/bitmap.h"
#include "platform/desktop/sdl_handles.h"

namespace vintaro {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";

// Reads the bytes with the highest first: 0x01 0x2C gives 1 * 256 + 44 = 300. The loop variable is
// unsigned because a plain char may be negative from 0x80 on. Callers pass at most four bytes,
// which cannot overflow the sum, and a result too large for an int becomes INT_MAX.
int BigEndian(std::string_view bytes) {
    int64_t value = 0;
    for (const unsigned char byte : bytes) value = value * 256 + byte;
    return NarrowToInt(value).value_or(INT_MAX);
}

std::optional<PixelSize> ProbePng(std::string_view png) {
    // After the 8 bytes of signature come the first chunk's length, its type at 12, the width at
    // 16 and the height at 20, so 24 bytes are enough.
    if (png.size() < 24 || png.substr(12, 4) != "IHDR") return std::nullopt;
    return PixelSize{BigEndian(png.substr(16, 4)), BigEndian(png.substr(20, 4))};
}

/// Walks the segments up to the frame header. Anything irregular before it is refused, since the decoder might
/// skip it differently and find another size.
std::optional<PixelSize> ProbeJpeg(std::string_view jpeg) {
    // Two bytes each for marker, length, height and width, and one for the sample precision
    // between length and height. The loop's condition keeps all reads below within the data.
    constexpr size_t kFrameHeaderBytes = 9;
    for (size_t at = 2; at + kFrameHeaderBytes <= jpeg.size() && jpeg[at] == '\xFF';) {
        const int marker = BigEndian(jpeg.substr(at + 1, 1));
        // These markers have no length to skip by, are reserved, or begin the image data, so no
        // frame header can be expected after them.
        if (marker < 0xC0 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xDA)) break;
        // C0 to CF are frame headers, except for C4, C8 and CC, which hold tables or are reserved.
        if (marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // The height is stored before the width.
            return PixelSize{BigEndian(jpeg.substr(at + 7, 2)), BigEndian(jpeg.substr(at + 5, 2))};
        }
        // The length counts its own two bytes but not the marker's. A segment at 2 with length 16
        // leads to 20. Even a length of 0 moves on by two, so the walk ends.
        at += 2 + BigEndian(jpeg.substr(at + 2, 2));
    }
    return std::nullopt;
}

std::string_view AttributeOf(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::string_view rest = tag.substr(at + name.size());
        // The white space before the name keeps stroke-width from passing for width. The tag
        // starts with its own name, so a match is not at 0 and the byte before it exists.
        if (!IsWhiteSpace(tag[at - 1]) || rest.size() < 2 || rest[0] != '=') continue;
        // The value ends at the next character equal to its opening quote. For ="24px" that one is
        // at 6, which leaves 4 characters from 2 on.
        return rest.substr(2, rest.find(rest[1], 2) - 2);
    }
    return {};
}

std::optional<PixelSize> ProbeSvg(std::string_view svg) {
    // Call this only after IsSvg has agreed, since substr throws when the tag is not found.
    std::string_view tag = svg.substr(svg.find("<svg"));
    tag = tag.substr(0, tag.find('>'));
    std::optional<double> width = ParseDouble(TrimEnd(AttributeOf(tag, "width"), "px"));
    std::optional<double> height = ParseDouble(TrimEnd(AttributeOf(tag, "height"), "px"));
    // The viewBox only fills in a side that is missing or unreadable: "0 0 24 32" without width
    // and height gives 24 by 32.
    if (const auto box = Split(AttributeOf(tag, "viewBox"), " ,", EmptyPieces::Drop); box.size() == 4) {
        if (!width) width = ParseDouble(box[2]);
        if (!height) height = ParseDouble(box[3]);
    }
    if (!width || !height) return std::nullopt;
    return PixelSize{CeilToInt(*width), CeilToInt(*height)};
}

bool IsDecodable(PixelSize size) {
    return std::min(size.width, size.height) > 0 && std::max(size.width, size.height) <= kMaxPictureSide;
}

std::optional<Bitmap> ToBitmap(SdlPtr<SDL_Surface> loaded) {
    if (!loaded) return std::nullopt;
    const SdlPtr<SDL_Surface> rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // The size is checked again because the decoded surface, not the header, decides how much is
    // copied.
    if (!rgba || !IsDecodable({rgba->w, rgba->h})) return std::nullopt;
    Bitmap bitmap({rgba->w, rgba->h});
    // SDL may pad the rows of a surface, while the bitmap's rows follow each other directly, so
    // the copy goes from one pitch to the other.
    SDL_ConvertPixels(rgba->w, rgba->h, SDL_PIXELFORMAT_RGBA32, rgba->pixels, rgba->pitch, SDL_PIXELFORMAT_RGBA32,
                      bitmap.pixels.data(), rgba->w * static_cast<int>(sizeof(Rgba)));
    return bitmap;
}

using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

// The stream borrows the bytes, which must outlive it.
Stream StreamOver(std::string_view bytes) {
    return {SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose};
}

size_t AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items, not of bytes, and takes a smaller one for a failed write.
    return count;
}

}  // namespace

bool IsSvg(std::string_view bytes) {
    // Leaves room for an XML declaration and comments ahead of the tag.
    constexpr size_t kPrologueBytes = 1024;
    const std::string head = TrimStart(bytes.substr(0, kPrologueBytes));
    return head.starts_with('<') && Contains(head, "<svg");
}

std::optional<PixelSize> ProbePictureSize(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return ProbePng(bytes);
    if (bytes.starts_with(kJpegSignature)) return ProbeJpeg(bytes);
    return IsSvg(bytes) ? ProbeSvg(bytes) : std::nullopt;
}

std::optional<Bitmap> DecodePicture(std::string_view bytes) {
    const std::optional<PixelSize> size = ProbePictureSize(bytes);
    // Judged by the header alone, so an oversized picture is refused before memory is spent on its
    // pixels.
    if (!size || !IsDecodable(*size)) return std::nullopt;
    if (IsSvg(bytes)) return RasterizeSvg(bytes, *size);
    const auto load = bytes.starts_with(kPngSignature) ? IMG_LoadPNG_RW : IMG_LoadJPG_RW;
    // The temporary stream lives until the end of the full expression, so it is closed after
    // loading has finished.
    return ToBitmap(SdlPtr<SDL_Surface>(load(StreamOver(bytes).get())));
}

std::optional<Bitmap> RasterizeSvg(std::string_view svg, PixelSize box) {
    if (!IsSvg(svg) || !IsDecodable(box)) return std::nullopt;
    // SDL_image keeps the proportions, so the result can be smaller than the box: a picture twice
    // as wide as high fills 128 by 64 of 128 by 128.
    return ToBitmap(SdlPtr<SDL_Surface>(IMG_LoadSizedSVG_RW(StreamOver(svg).get(), box.width, box.height)));
}

std::string EncodePng(const Bitmap& bitmap) {
    const auto [width, height] = bitmap.size;
    // The surface only reads the pixels.
    const auto surface =
        SdlChecked(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(bitmap.pixels.data()), width, height, 32,
                                                      width * static_cast<int>(sizeof(Rgba)), SDL_PIXELFORMAT_RGBA32));
    std::string png;
    SDL_RWops stream{};
    stream.write = AppendToString;
    stream.hidden.unknown.data1 = &png;
    // The 0 tells SDL_image not to close the stream, which lives on the stack and has no close
    // function.
    if (IMG_SavePNG_RW(surface.get(), &stream, 0) != 0) throw std::runtime_error(IMG_GetError());
    return png;
}

}  // namespace vintaro
