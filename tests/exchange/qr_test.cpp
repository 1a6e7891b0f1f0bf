/*
 * Encodes text, draws it as a picture and reads the picture back, so an error at any stage shows
 * up as different text. Other tests look at single modules and pixels for the orientation and the
 * quiet zone, which a reader may tolerate when they are wrong. TryEncode gives a matrix or an
 * error text, and the matrix may be used only if there is one.
 */
#include <array>

#include <gtest/gtest.h>

#include "exchange/qr/qr_code_encoder.h"
#include "exchange/qr/qr_code_texture_factory.h"
#include "exchange/qr/qr_codewords.h"
#include "exchange/qr/qr_symbol.h"
#include "support/qr_reader.h"

namespace vintaro::test {
namespace {

using Level = QrErrorCorrectionLevel;

/// Every byte value, in an order without short repeats.
std::string VariedBytes(size_t count) {
    std::string bytes;
    // The count shifts each byte, so texts of different lengths also differ in content; the cast
    // keeps the low eight bits. For count 14 the text begins with 14, 45, 76.
    for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(i * i / 7 + i * 31 + count);
    return bytes;
}

class QrLevel : public testing::TestWithParam<Level> {};

TEST_P(QrLevel, EveryVersionFilledToCapacityIsReadBack) {
    for (int version = 1; version <= QrCodewords::kMaxVersion; ++version) {
        // A text of exactly the capacity fits no smaller version, so the chosen version can be
        // compared exactly.
        const std::string text = VariedBytes(QrCodewords::ByteCapacity(version, GetParam()));
        const auto matrix = QrCodeEncoder::TryEncode(text, GetParam());
        ASSERT_TRUE(matrix) << matrix.Error();
        EXPECT_EQ(matrix->Version, version);
        EXPECT_TRUE(ReadQrCode(QrCodeTextureFactory::Create(*matrix, 3)) == text) << "version " << version;
    }
}

INSTANTIATE_TEST_SUITE_P(Qr, QrLevel, testing::Values(Level::L, Level::M, Level::Q, Level::H));

TEST(Qr, ChoosesTheSmallestVersionAndPadsWhatIsLeft) {
    // Lengths on both sides of the limits of level M: 14 bytes still fit version 1 and 15 do not,
    // 62 fill version 4 and 63 need version 5.
    const std::array<std::pair<size_t, int>, 8> versionOfLength{
        {{1, 1}, {14, 1}, {15, 2}, {43, 4}, {62, 4}, {63, 5}, {85, 6}, {2331, 40}}};
    for (const auto& [length, version] : versionOfLength) {
        const std::string text(length, 'x');
        const auto matrix = QrCodeEncoder::TryEncode(text, Level::M);
        EXPECT_EQ(matrix->Version, version) << length << " bytes";
        EXPECT_EQ(ReadQrCode(QrCodeTextureFactory::Create(*matrix, 3)), text);
    }
    EXPECT_EQ(QrCodeEncoder::TryEncode(std::string(2332, 'x'), Level::M).Error(), "Payload exceeds QR capacity");
    EXPECT_EQ(QrCodeEncoder::TryEncode("").Error(), "Empty payload");
}

bool HasFinderAt(const Bitmap& picture, int left, int top) {
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The larger distance from the centre (3, 3) names the ring: 0, 1 and 3 are dark, 2 is
            // light. So (1, 3) is light and (0, 3) is dark.
            const bool dark = std::max(std::abs(x - 3), std::abs(y - 3)) != 2;
            if ((picture.At(left + x, top + y).r == 0) != dark) return false;
        }
    }
    return true;
}

// zbar also reads mirrored symbols, which many phones do not.
TEST(Qr, ThePictureIsNotMirrored) {
    // The 20 bytes need version 2, which is 25 modules wide, so a size of 25 means no quiet zone.
    // At one pixel a module, the far finders start at 25 - 7 = 18.
    const auto matrix = QrCodeEncoder::TryEncode("https://example.org/", Level::M, -1);
    ASSERT_EQ(matrix->Size, 25);
    const Bitmap picture = QrCodeTextureFactory::Create(*matrix, 0);
    EXPECT_TRUE(HasFinderAt(picture, 0, 0));
    EXPECT_TRUE(HasFinderAt(picture, 18, 0));
    EXPECT_TRUE(HasFinderAt(picture, 0, 18));
    EXPECT_FALSE(HasFinderAt(picture, 18, 18));

    // Mirroring about the diagonal would leave the finders in place, but not the mode indicator's dark module.
    const std::array<uint8_t, 1> byteMode{0b0100'0000};
    // Data starts in the bottom right corner and fills pairs upwards, right module first: the bits
    // 0, 1, 0, 0 land on (20, 20), (19, 20), (20, 19) and (19, 19).
    const QrSymbol symbol(1, byteMode);
    EXPECT_TRUE(symbol.IsDark(19, 20));
    EXPECT_FALSE(symbol.IsDark(20, 19));
}

TEST(Qr, ThePictureHasItsQuietZone) {
    const Bitmap picture = QrCodeTextureFactory::Create(*QrCodeEncoder::TryEncode("https://example.org/"), 12);
    // 25 modules and a quiet zone of 4 on both sides make 33, times 12 pixels is 396. Pixel 47 is
    // the last of the quiet zone, 48 the first of the finder.
    EXPECT_EQ(picture.size, (PixelSize{396, 396}));
    EXPECT_EQ(picture.At(47, 47), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(picture.At(48, 48), (Rgba{0, 0, 0, 255}));
}

TEST(Qr, EveryMaskIsReadableAndLowersThePenaltyOfABlankSymbol) {
    const std::string text(100, '\0');
    const QrSymbol unmasked(7, QrCodewords::Create(text, 7, Level::M));
    for (int mask = 0; mask < QrSymbol::kMaskCount; ++mask) {
        const QrSymbol symbol = unmasked.Masked(Level::M, mask);
        QrMatrix matrix{.Size = symbol.Side() + 8};
        matrix.modules.resize(matrix.Size * matrix.Size);
        for (int y = 0; y < symbol.Side(); ++y) {
            for (int x = 0; x < symbol.Side(); ++x) matrix.modules[(y + 4) * matrix.Size + x + 4] = symbol.IsDark(x, y);
        }
        EXPECT_EQ(ReadQrCode(QrCodeTextureFactory::Create(matrix, 3)), text) << "mask " << mask;
        EXPECT_LT(symbol.CalculatePenalty(), unmasked.CalculatePenalty()) << "mask " << mask;
    }
}

}  // namespace
}  // namespace vintaro::test
