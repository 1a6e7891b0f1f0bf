/*
 * Tests IsWholePng with small pictures assembled byte by byte and with a real picture from the
 * resources. Picture holds header fields and raw rows, and its Png() deflates the rows and frames
 * everything through Chunk, which computes each checksum from the content it is given. A changed
 * field therefore still gives well-formed chunks, and a refusal has to come from what they say.
 * The second test damages the real file instead, by cutting it, replacing its data or flipping a
 * byte.
 */
#include "localserver/tournaments/png_check.h"

#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "base/files.h"
#include "base/resources.h"

namespace vintaro::test {
namespace {

using localserver::IsWholePng;

std::string BigEndian(std::uint32_t number) {
    // The casts keep the low eight bits of each shift, so 258 becomes the bytes 0, 0, 1, 2.
    return {static_cast<char>(number >> 24), static_cast<char>(number >> 16), static_cast<char>(number >> 8),
            static_cast<char>(number)};
}

std::string Chunk(std::string_view type, std::string_view content) {
    // A PNG chunk's checksum covers its type and content but not its length, and the length counts
    // the content alone.
    const std::string checked = std::string(type) + std::string(content);
    const auto sum = crc32(0, reinterpret_cast<const Bytef*>(checked.data()), static_cast<uInt>(checked.size()));
    return BigEndian(static_cast<std::uint32_t>(content.size())) + checked + BigEndian(static_cast<std::uint32_t>(sum));
}

std::string Deflated(std::string_view raw) {
    std::string deflated(compressBound(raw.size()), '\0');
    // Goes in as the room available and comes back as the bytes written, to which the buffer is
    // then cut.
    uLongf size = deflated.size();
    compress(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    deflated.resize(size);
    return deflated;
}

// Nothing keeps the fields consistent: a changed width or colour leaves `pixels` at its default 18
// bytes, two rows of a filter byte and two four-byte pixels.
struct Picture {
    std::uint32_t width = 2;
    std::uint32_t height = 2;
    char depth = 8;
    char colour = 6;
    char interlace = 0;
    /// Each row's filter byte and its pixels, as they are deflated.
    std::string pixels = std::string(2 * (1 + 2 * 4), '\0');
    std::string palette;

    std::string Png() const {
        const std::string header = BigEndian(width) + BigEndian(height) + std::string{depth, colour, 0, 0, interlace};
        std::string png = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header);
        if (!palette.empty()) png += Chunk("PLTE", palette);
        return png + Chunk("IDAT", Deflated(pixels)) + Chunk("IEND", "");
    }
};

TEST(WholePng, IsOneThatInflatesToExactlyItsRows) {
    const auto with = [](auto change) {
        Picture picture;
        change(picture);
        return picture.Png();
    };
    const struct {
        std::string png;
        bool whole;
    } cases[] = {
        {Picture().Png(), true},
        {with([](Picture& p) { p.pixels.resize(p.pixels.size() - 9); }), false},
        {with([](Picture& p) { p.pixels.pop_back(); }), false},
        {with([](Picture& p) { p.pixels += '\0'; }), false},
        {with([](Picture& p) { p.pixels[9] = 5; }), false},
        {with([](Picture& p) { p.width = 4097; }), false},
        {with([](Picture& p) { p.depth = 4; }), false},
        {with([](Picture& p) { p.colour = 3; }), false},
        {with([](Picture& p) {
             p.colour = 3;
             // Two rows of a filter byte and two one-byte indices, all 0, which the palette's
             // single three-byte entry covers.
             p.pixels = std::string(2 * 3, '\0');
             p.palette = std::string(3, '\x7f');
         }),
         true},
        // Seven passes of a 3 × 3 grey picture: 15 bytes, where one row after another would take 12.
        {with([](Picture& p) {
             // The passes that hold pixels take 2 + 2 + 3 + 4 + 4 bytes, filter bytes included;
             // the second and third are empty at this size.
             p.width = p.height = 3;
             p.colour = 0;
             p.interlace = 1;
             p.pixels = std::string(15, '\0');
         }),
         true},
        {with([](Picture& p) {
             p.width = p.height = 3;
             p.colour = 0;
             p.interlace = 1;
             p.pixels = std::string(12, '\0');
         }),
         false},
    };
    for (const auto& [png, whole] : cases) EXPECT_EQ(IsWholePng(png, 4096), whole) << testing::PrintToString(png);
}

TEST(WholePng, IsNoPictureCutShortOrWithGarbageForPixels) {
    const std::string sun = ReadFile(JoinPath(Resources::Folder(), "Server/prizes/sun.png"));
    ASSERT_TRUE(IsWholePng(sun, 4096));
    EXPECT_TRUE(IsWholePng(sun + std::string(1000, 'x'), 4096)) << "what follows its end is not read";
    EXPECT_FALSE(IsWholePng(sun, 255));

    // The signature, then the IHDR chunk: 4 bytes of length, 4 of type, 13 of content and 4 of
    // checksum.
    const std::size_t afterHeader = 8 + 25;
    EXPECT_FALSE(IsWholePng(sun.substr(0, afterHeader), 4096));
    EXPECT_FALSE(IsWholePng(sun.substr(0, sun.size() / 2), 4096));
    // An IEND chunk has no content, so it takes 12 bytes.
    EXPECT_FALSE(IsWholePng(sun.substr(0, sun.size() - 12), 4096)) << "without its end";

    // The chunks intact by their checksums, but their data garbage.
    std::string garbage = sun.substr(0, afterHeader);
    garbage += Chunk("IDAT", std::string(8192, '\x5a')) + Chunk("IEND", "");
    EXPECT_FALSE(IsWholePng(garbage, 4096));
    std::string flipped = sun;
    // Inverting all the bits changes the byte whatever its value was.
    flipped[sun.size() / 2] = static_cast<char>(~flipped[sun.size() / 2]);
    EXPECT_FALSE(IsWholePng(flipped, 4096)) << "its checksum";
}

}  // namespace
}  // namespace vintaro::test
