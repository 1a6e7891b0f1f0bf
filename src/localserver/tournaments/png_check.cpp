#include "localserver/tournaments/png_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include <zlib.h>

namespace vintaro::localserver {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n"sv;
constexpr std::size_t kHeaderBytes = 13;
/// A chunk's length, type and checksum around its content.
constexpr std::size_t kChunkFrameBytes = 12;
constexpr std::uint32_t kMaxChunkBytes = 0x7fffffff;
/// Of the filters that a row may start with: none, sub, up, average and Paeth.
constexpr unsigned char kLastFilter = 4;
constexpr std::size_t kPaletteEntryBytes = 3;
constexpr std::size_t kMaxPaletteEntries = 256;

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t number = 0;
    for (const char byte : bytes.substr(at, 4)) number = number << 8 | static_cast<unsigned char>(byte);
    return number;
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    unsigned depth = 0;
    unsigned colour = 0;
    bool interlaced = false;
};

enum Colour : unsigned { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, RgbAlpha = 6 };

/// The bits of one pixel, or 0 for a depth that its colour type does not take.
unsigned BitsPerPixel(const Header& header) {
    const unsigned depth = header.depth;
    const bool byteDepth = depth == 8 || depth == 16;
    const bool smallDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    switch (header.colour) {
        case Grey:
            return smallDepth || depth == 16 ? depth : 0;
        case Rgb:
            return byteDepth ? 3 * depth : 0;
        case Palette:
            return smallDepth ? depth : 0;
        case GreyAlpha:
            return byteDepth ? 2 * depth : 0;
        case RgbAlpha:
            return byteDepth ? 4 * depth : 0;
        default:
            return 0;
    }
}

/// Rows of one pass over the picture, each a filter byte and then `bytes`.
struct Pass {
    std::uint64_t bytes = 0;
    std::uint64_t rows = 0;
};

/// One pass for a picture written row by row; the seven of Adam7, less the empty ones, for an interlaced one.
std::vector<Pass> PassesOf(const Header& header, unsigned bits) {
    const auto rowBytes = [bits](std::uint64_t pixels) { return (pixels * bits + 7) / 8; };
    if (!header.interlaced) return {{rowBytes(header.width), header.height}};
    struct Step {
        std::uint32_t x, y, dx, dy;
    };
    constexpr std::array<Step, 7> kAdam7{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::vector<Pass> passes;
    for (const Step& step : kAdam7) {
        const std::uint64_t width = header.width > step.x ? (header.width - step.x + step.dx - 1) / step.dx : 0;
        const std::uint64_t height = header.height > step.y ? (header.height - step.y + step.dy - 1) / step.dy : 0;
        if (width > 0 && height > 0) passes.push_back({rowBytes(width), height});
    }
    return passes;
}

/// Follows the inflated pixel data row by row, and takes no byte past the last row.
class Rows {
public:
    explicit Rows(std::vector<Pass> passes) : passes_(std::move(passes)) {}

    bool Take(const unsigned char* data, std::size_t size) {
        for (std::size_t at = 0; at < size;) {
            if (pass_ == passes_.size()) return false;
            if (inRow_ == 0 && data[at] > kLastFilter) return false;
            const std::uint64_t left = 1 + passes_[pass_].bytes - inRow_;
            const std::uint64_t taken = std::min<std::uint64_t>(left, size - at);
            at += taken;
            inRow_ += taken;
            if (taken < left) continue;
            inRow_ = 0;
            if (++row_ == passes_[pass_].rows) {
                row_ = 0;
                ++pass_;
            }
        }
        return true;
    }

    bool Complete() const { return pass_ == passes_.size(); }

private:
    std::vector<Pass> passes_;
    std::size_t pass_ = 0;
    std::uint64_t row_ = 0;
    std::uint64_t inRow_ = 0;
};

/// The pixel data, inflated a buffer at a time as its chunks come and kept no longer.
class Inflater {
public:
    explicit Inflater(std::vector<Pass> passes) : rows_(std::move(passes)) { ready_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool Feed(std::string_view data) {
        if (!ready_) return false;
        // Nothing may follow the end of the stream, which no encoder writes.
        if (ended_) return data.empty();
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream_.avail_in = static_cast<uInt>(data.size());
        while (true) {
            stream_.next_out = buffer_.data();
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (!rows_.Take(buffer_.data(), buffer_.size() - stream_.avail_out)) return false;
            if (result == Z_STREAM_END) {
                ended_ = true;
                return stream_.avail_in == 0;
            }
            if (result == Z_BUF_ERROR) return stream_.avail_in == 0;
            if (result != Z_OK) return false;
            if (stream_.avail_in == 0 && stream_.avail_out != 0) return true;
        }
    }

    bool Complete() const { return ended_ && rows_.Complete(); }

private:
    z_stream stream_{};
    bool ready_ = false;
    bool ended_ = false;
    Rows rows_;
    std::array<unsigned char, std::size_t{64} << 10> buffer_{};
};

bool IsLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

/// An unknown chunk that a decoder must understand to draw the picture starts with a capital.
bool IsCritical(std::string_view type) {
    return type[0] >= 'A' && type[0] <= 'Z';
}

/// The header chunk's picture, where decoders take it and its sides are within `maxSide`.
std::optional<Header> ReadHeader(std::string_view content, std::uint32_t maxSide) {
    if (content.size() != kHeaderBytes) return std::nullopt;
    const Header header{.width = BigEndian(content, 0),
                        .height = BigEndian(content, 4),
                        .depth = static_cast<unsigned char>(content[8]),
                        .colour = static_cast<unsigned char>(content[9]),
                        .interlaced = content[12] == 1};
    const bool sidesFit = header.width > 0 && header.width <= maxSide && header.height > 0 && header.height <= maxSide;
    // Compression and filtering have one method each, and interlacing none or Adam7.
    const bool methodsKnown = content[10] == 0 && content[11] == 0 && static_cast<unsigned char>(content[12]) <= 1;
    if (!sidesFit || !methodsKnown || BitsPerPixel(header) == 0) return std::nullopt;
    return header;
}

}  // namespace

bool IsWholePng(std::string_view bytes, std::uint32_t maxSide) {
    if (!bytes.starts_with(kSignature)) return false;
    std::optional<Header> header;
    std::optional<Inflater> pixels;
    bool palette = false;
    enum class Data { Before, Within, After } data = Data::Before;

    for (std::size_t at = kSignature.size();;) {
        if (bytes.size() - at < kChunkFrameBytes) return false;
        const std::uint32_t length = BigEndian(bytes, at);
        if (length > kMaxChunkBytes || bytes.size() - at - kChunkFrameBytes < length) return false;
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view content = bytes.substr(at + 8, length);
        const std::string_view checked = bytes.substr(at + 4, 4 + std::size_t{length});
        const auto sum = crc32(0, reinterpret_cast<const Bytef*>(checked.data()), static_cast<uInt>(checked.size()));
        if (sum != BigEndian(bytes, at + 8 + length)) return false;
        if (!std::all_of(type.begin(), type.end(), IsLetter)) return false;
        at += kChunkFrameBytes + length;
        if (data == Data::Within && type != "IDAT") data = Data::After;
        if (header && type == "IHDR") return false;

        if (!header) {
            if (type != "IHDR") return false;
            header = ReadHeader(content, maxSide);
            if (!header) return false;
            pixels.emplace(PassesOf(*header, BitsPerPixel(*header)));
        } else if (type == "PLTE") {
            const std::size_t entries = length / kPaletteEntryBytes;
            const bool fits = header->colour != Palette || entries <= (std::size_t{1} << header->depth);
            if (palette || data != Data::Before || header->colour == Grey || header->colour == GreyAlpha ||
                length % kPaletteEntryBytes != 0 || entries == 0 || entries > kMaxPaletteEntries || !fits) {
                return false;
            }
            palette = true;
        } else if (type == "IDAT") {
            if (data == Data::After || (header->colour == Palette && !palette)) return false;
            data = Data::Within;
            if (!pixels->Feed(content)) return false;
        } else if (type == "IEND") {
            return length == 0 && data != Data::Before && pixels->Complete();
        } else if (IsCritical(type)) {
            return false;
        }
    }
}

}  // namespace vintaro::localserver
