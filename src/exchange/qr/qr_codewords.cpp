/*
 * Builds the codeword sequence of a byte-mode symbol. Create packs the header, the text and the
 * padding into data codewords, splits them into blocks, computes Reed-Solomon correction codewords
 * for each block and interleaves the result. The block table and the number of free modules decide
 * how much of a symbol is data, and the choice of a version rests on the same figures. Versions
 * must lie between 1 and 40, because they index the table unchecked.
 */
#include "exchange/qr/qr_codewords.h"

#include <algorithm>
#include <array>
#include <span>

namespace vintaro::QrCodewords {
namespace {

using Codewords = std::vector<std::uint8_t>;

// Each block is corrected on its own, and the blocks of one symbol share the same number of
// correction codewords.
struct BlockStructure {
    std::size_t blocks;
    std::size_t correctionCodewordsPerBlock;
};

// ISO/IEC 18004: a row for each version, a column for each of the levels L, M, Q and H.
constexpr BlockStructure kBlockStructures[kMaxVersion][4] = {
    {{1, 7}, {1, 10}, {1, 13}, {1, 17}},       // 1
    {{1, 10}, {1, 16}, {1, 22}, {1, 28}},      // 2
    {{1, 15}, {1, 26}, {2, 18}, {2, 22}},      // 3
    {{1, 20}, {2, 18}, {2, 26}, {4, 16}},      // 4
    {{1, 26}, {2, 24}, {4, 18}, {4, 22}},      // 5
    {{2, 18}, {4, 16}, {4, 24}, {4, 28}},      // 6
    {{2, 20}, {4, 18}, {6, 18}, {5, 26}},      // 7
    {{2, 24}, {4, 22}, {6, 22}, {6, 26}},      // 8
    {{2, 30}, {5, 22}, {8, 20}, {8, 24}},      // 9
    {{4, 18}, {5, 26}, {8, 24}, {8, 28}},      // 10
    {{4, 20}, {5, 30}, {8, 28}, {11, 24}},     // 11
    {{4, 24}, {8, 22}, {10, 26}, {11, 28}},    // 12
    {{4, 26}, {9, 22}, {12, 24}, {16, 22}},    // 13
    {{4, 30}, {9, 24}, {16, 20}, {16, 24}},    // 14
    {{6, 22}, {10, 24}, {12, 30}, {18, 24}},   // 15
    {{6, 24}, {10, 28}, {17, 24}, {16, 30}},   // 16
    {{6, 28}, {11, 28}, {16, 28}, {19, 28}},   // 17
    {{6, 30}, {13, 26}, {18, 28}, {21, 28}},   // 18
    {{7, 28}, {14, 26}, {21, 26}, {25, 26}},   // 19
    {{8, 28}, {16, 26}, {20, 30}, {25, 28}},   // 20
    {{8, 28}, {17, 26}, {23, 28}, {25, 30}},   // 21
    {{9, 28}, {17, 28}, {23, 30}, {34, 24}},   // 22
    {{9, 30}, {18, 28}, {25, 30}, {30, 30}},   // 23
    {{10, 30}, {20, 28}, {27, 30}, {32, 30}},  // 24
    {{12, 26}, {21, 28}, {29, 30}, {35, 30}},  // 25
    {{12, 28}, {23, 28}, {34, 28}, {37, 30}},  // 26
    {{12, 30}, {25, 28}, {34, 30}, {40, 30}},  // 27
    {{13, 30}, {26, 28}, {35, 30}, {42, 30}},  // 28
    {{14, 30}, {28, 28}, {38, 30}, {45, 30}},  // 29
    {{15, 30}, {29, 28}, {40, 30}, {48, 30}},  // 30
    {{16, 30}, {31, 28}, {43, 30}, {51, 30}},  // 31
    {{17, 30}, {33, 28}, {45, 30}, {54, 30}},  // 32
    {{18, 30}, {35, 28}, {48, 30}, {57, 30}},  // 33
    {{19, 30}, {37, 28}, {51, 30}, {60, 30}},  // 34
    {{19, 30}, {38, 28}, {53, 30}, {63, 30}},  // 35
    {{20, 30}, {40, 28}, {56, 30}, {66, 30}},  // 36
    {{21, 30}, {43, 28}, {59, 30}, {70, 30}},  // 37
    {{22, 30}, {45, 28}, {62, 30}, {74, 30}},  // 38
    {{24, 30}, {47, 28}, {65, 30}, {77, 30}},  // 39
    {{25, 30}, {49, 28}, {68, 30}, {81, 30}},  // 40
};

constexpr unsigned kByteModeIndicator = 0b0100;
constexpr std::size_t kModeBits = 4;
constexpr std::size_t kTerminatorBits = 4;
constexpr std::array<std::uint8_t, 2> kPadCodewords{0xEC, 0x11};

BlockStructure StructureOf(int version, QrErrorCorrectionLevel level) {
    // The enum's order L, M, Q, H must match the table's columns. Versions count from 1, rows from
    // 0.
    return kBlockStructures[version - 1][static_cast<int>(level)];
}

std::size_t CountBits(int version) {
    // Width of the field that states the text's length in bytes. ByteCapacity and
    // CreateDataCodewords must use the same width, or a text that was found to fit could overflow.
    return version < 10 ? 8 : 16;
}

/// The modules that the function patterns leave free.
std::size_t RawDataModules(int version) {
    // Version 1 gives (16 + 128) * 1 + 64 = 208 modules, which is 26 codewords.
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int alignmentsPerSide = version / 7 + 2;
        // Takes off the alignment patterns, allowing for those that overlap the timing lines.
        // Version 2 has 2 per side, so (50 - 10) * 2 - 55 = 25 modules go, the area of a single 5
        // by 5 pattern.
        modules -= (25 * alignmentsPerSide - 10) * alignmentsPerSide - 55;
    }
    if (version >= 7) {
        // The two copies of the 18 version bits.
        modules -= 36;
    }
    return static_cast<std::size_t>(modules);
}

std::size_t DataCodewordCount(int version, QrErrorCorrectionLevel level) {
    const BlockStructure structure = StructureOf(version, level);
    // The division drops modules that do not fill a codeword. Version 2 has 359 free modules, so
    // 44 codewords with 7 modules left over; at level M, 16 of them are correction and 28 are
    // data.
    return RawDataModules(version) / 8 - structure.blocks * structure.correctionCodewordsPerBlock;
}

class BitWriter {
public:
    /// Appends the lowest `count` bits, the most significant first.
    void Write(std::size_t value, std::size_t count) {
        for (std::size_t bit = count; bit-- > 0; ++bitCount_) {
            // A new byte is opened only when the last one is full, so values may straddle bytes.
            // Writing 0100 in 4 bits and then 5 in 8 bits gives 0x40, 0x50.
            if (bitCount_ % 8 == 0) {
                bytes_.push_back(0);
            }
            bytes_.back() |= static_cast<std::uint8_t>(((value >> bit) & 1) << (7 - bitCount_ % 8));
        }
    }

    // The writer is finished after this, as bitCount_ is not reset along with the bytes.
    Codewords Take() { return std::move(bytes_); }

private:
    Codewords bytes_;
    std::size_t bitCount_ = 0;
};

Codewords CreateDataCodewords(std::string_view text, int version, QrErrorCorrectionLevel level) {
    BitWriter writer;
    writer.Write(kByteModeIndicator, kModeBits);
    writer.Write(text.size(), CountBits(version));
    for (const char byte : text) {
        writer.Write(static_cast<unsigned char>(byte), 8);
    }
    // The mode indicator leaves half a codeword open, so the whole terminator always fits and completes it.
    writer.Write(0, kTerminatorBits);

    Codewords data = writer.Take();
    const std::size_t capacity = DataCodewordCount(version, level);
    // The pad codewords alternate from the first free place, whichever position in the data that
    // is.
    for (std::size_t pad = 0; data.size() < capacity; ++pad) {
        data.push_back(kPadCodewords[pad % kPadCodewords.size()]);
    }
    return data;
}

/// GF(256) modulo x^8 + x^4 + x^3 + x^2 + 1, by tables of the powers of two.
class GaloisField {
public:
    constexpr GaloisField() {
        unsigned element = 1;
        for (std::size_t exponent = 0; exponent < kOrder; ++exponent) {
            powers_[exponent] = static_cast<std::uint8_t>(element);
            logarithms_[element] = exponent;
            element <<= 1;
            // Brings a product of nine bits back into a byte: 0x80 doubled is 0x100, and the
            // reduction makes it 0x1D.
            if (element > 0xFF) {
                element ^= kReducingPolynomial;
            }
        }
    }

    constexpr std::uint8_t PowerOfTwo(std::size_t exponent) const { return powers_[exponent % kOrder]; }

    constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) const {
        // Multiplies by adding logarithms; the sum can pass 254, and PowerOfTwo wraps it. Zero has
        // no logarithm and its table entry is just 0, so without the test it would act like 1.
        return a == 0 || b == 0 ? 0 : PowerOfTwo(logarithms_[a] + logarithms_[b]);
    }

private:
    static constexpr std::size_t kOrder = 255;
    static constexpr unsigned kReducingPolynomial = 0x11D;

    std::array<std::uint8_t, kOrder> powers_{};
    std::array<std::size_t, kOrder + 1> logarithms_{};
};

constexpr GaloisField kField;

/// The product of (x - 2^i) for i below the degree, highest coefficient first.
Codewords GeneratorPolynomial(std::size_t degree) {
    Codewords product{1};
    for (std::size_t root = 0; root < degree; ++root) {
        product.push_back(0);
        // Multiplies the product by one more factor in place. It runs from the back because each
        // step needs the old value of its left neighbour. Degree 2 goes from {1} to {1, 1} and
        // then to {1, 3, 2}.
        for (std::size_t i = product.size() - 1; i > 0; --i) {
            product[i] ^= kField.Multiply(product[i - 1], kField.PowerOfTwo(root));
        }
    }
    return product;
}

/// Long division of the block, shifted by the generator's degree; the remainder is what is left behind the data.
Codewords CorrectionCodewords(const Codewords& block, const Codewords& generator) {
    Codewords dividend = block;
    dividend.resize(block.size() + generator.size() - 1);
    for (std::size_t lead = 0; lead < block.size(); ++lead) {
        // Copied before the inner loop, whose first step clears this very place: the generator's
        // leading coefficient is 1, so the factor cancels itself.
        const std::uint8_t factor = dividend[lead];
        for (std::size_t i = 0; i < generator.size(); ++i) {
            dividend[lead + i] ^= kField.Multiply(generator[i], factor);
        }
    }
    return {dividend.begin() + std::ssize(block), dividend.end()};
}

/// The codewords that do not divide evenly go to the last blocks, one each.
std::vector<Codewords> SplitIntoBlocks(std::span<const std::uint8_t> data, std::size_t blockCount) {
    // Version 5 at level Q has 62 data codewords in 4 blocks: 62 / 4 is 15 with 2 left over, so
    // the lengths are 15, 15, 16 and 16.
    const std::size_t shortLength = data.size() / blockCount;
    const std::size_t shortBlocks = blockCount - data.size() % blockCount;
    std::vector<Codewords> blocks;
    for (std::size_t index = 0; index < blockCount; ++index) {
        const auto block = data.first(index < shortBlocks ? shortLength : shortLength + 1);
        blocks.emplace_back(block.begin(), block.end());
        data = data.subspan(block.size());
    }
    return blocks;
}

void AppendInterleaved(const std::vector<Codewords>& blocks, Codewords& out) {
    // The last block is the longest, because SplitIntoBlocks gives the extra codewords to the end.
    // Shorter blocks are passed over in the final round: {a, b} and {c, d, e} give a, c, b, d, e.
    const std::size_t longest = blocks.back().size();
    for (std::size_t position = 0; position < longest; ++position) {
        for (const Codewords& block : blocks) {
            if (position < block.size()) {
                out.push_back(block[position]);
            }
        }
    }
}

}  // namespace

std::size_t ByteCapacity(int version, QrErrorCorrectionLevel level) {
    // Version 1 at level M has 16 data codewords: 128 - 4 - 8 = 116 bits, so 14 bytes. The 4 bits
    // that the division drops are the ones the terminator takes.
    return (8 * DataCodewordCount(version, level) - kModeBits - CountBits(version)) / 8;
}

std::optional<int> ChooseVersion(std::size_t dataBytes, QrErrorCorrectionLevel level) {
    for (int version = 1; version <= kMaxVersion; ++version) {
        if (dataBytes <= ByteCapacity(version, level)) {
            return version;
        }
    }
    return std::nullopt;
}

std::vector<std::uint8_t> Create(std::string_view text, int version, QrErrorCorrectionLevel level) {
    const BlockStructure structure = StructureOf(version, level);
    const std::vector<Codewords> dataBlocks =
        SplitIntoBlocks(CreateDataCodewords(text, version, level), structure.blocks);

    // One generator serves all blocks, since they have equally many correction codewords.
    const Codewords generator = GeneratorPolynomial(structure.correctionCodewordsPerBlock);
    std::vector<Codewords> correctionBlocks;
    correctionBlocks.reserve(dataBlocks.size());
    for (const Codewords& block : dataBlocks) {
        correctionBlocks.push_back(CorrectionCodewords(block, generator));
    }

    Codewords codewords;
    AppendInterleaved(dataBlocks, codewords);
    AppendInterleaved(correctionBlocks, codewords);
    return codewords;
}

}  // namespace vintaro::QrCodewords
