/*
 * Lays out the modules of a QR symbol, masks them and scores the result. The constructor draws the
 * fixed patterns first, which marks their modules in isData_ as taken, and only then lets the
 * codewords flow into what is free. Masked leaves the original alone: it flips data modules in a
 * copy and writes the format bits that belong to the level and mask. CalculatePenalty rates such a
 * copy, a lower score being better.
 */
#include "exchange/qr/qr_symbol.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace vintaro {
namespace {

constexpr int kTimingLine = 6;
constexpr int kFormatLine = 8;
constexpr int kFirstVersionWithVersionBits = 7;

// The finder's outermost ring is its light separator.
constexpr std::array kFinderRings{true, true, false, true, false};
constexpr std::array kAlignmentRings{true, false, true};

// Indexed by the enum's order L, M, Q, H; the codes themselves do not ascend.
constexpr std::array<unsigned, 4> kLevelFormatBits{0b01, 0b00, 0b11, 0b10};
constexpr unsigned kFormatGenerator = 0x537;
constexpr unsigned kFormatXorPattern = 0x5412;
constexpr unsigned kVersionGenerator = 0x1F25;

constexpr int kLongRunLength = 5;
constexpr int kLongRunPenalty = 3;
constexpr int kBlockPenalty = 3;
constexpr int kFinderLikePenalty = 40;
constexpr int kImbalancePenalty = 10;

int SideOf(int version) {
    return 4 * version + 17;
}

bool BitOf(unsigned value, int bit) {
    return ((value >> bit) & 1) != 0;
}

/// The data followed by its remainder modulo the generator polynomial.
unsigned AppendBchRemainder(unsigned data, unsigned generator) {
    const auto generatorWidth = std::bit_width(generator);
    const unsigned shifted = data << (generatorWidth - 1);
    unsigned remainder = shifted;
    // Each step clears the highest set bit, until the rest is narrower than the generator. The
    // format generator has 11 bits, so 5 data bits gain 10 and make 15; the version generator has
    // 13, so 6 gain 12 and make 18.
    while (std::bit_width(remainder) >= generatorWidth) {
        remainder ^= generator << (std::bit_width(remainder) - generatorWidth);
    }
    return shifted | remainder;
}

std::vector<int> AlignmentPositions(int version) {
    if (version == 1) {
        return {};
    }
    const int count = version / 7 + 2;
    // The step is rounded to an even number, and the formula would give 28 for version 32, which
    // needs 26. Version 7 gives 35 / 4 * 2 = 16.
    const int step = version == 32 ? 26 : (4 * version + 2 * count + 1) / (2 * count - 2) * 2;
    const int last = SideOf(version) - 7;
    std::vector<int> positions{kTimingLine};
    // Counts back from the far edge, so any unevenness falls into the first gap. Version 7 has
    // side 45 and last position 38, hence 6, 22 and 38.
    for (int stepsFromLast = count - 2; stepsFromLast >= 0; --stepsFromLast) {
        positions.push_back(last - stepsFromLast * step);
    }
    return positions;
}

// Row comes before column here, unlike the x, y order elsewhere; swapping them would change masks
// such as 1 and 2.
bool MaskInverts(int mask, int row, int column) {
    switch (mask) {
        case 0:
            return (row + column) % 2 == 0;
        case 1:
            return row % 2 == 0;
        case 2:
            return column % 3 == 0;
        case 3:
            return (row + column) % 3 == 0;
        case 4:
            return (row / 2 + column / 3) % 2 == 0;
        case 5:
            return row * column % 2 + row * column % 3 == 0;
        case 6:
            return (row * column % 2 + row * column % 3) % 2 == 0;
        default:
            return ((row + column) % 2 + row * column % 3) % 2 == 0;
    }
}

/// Scores one row or column from its run lengths, which alternate and both begin and end with a light run (of length
/// 0 where the line begins or ends dark).
int LinePenalty(std::span<int> runs, int side) {
    int penalty = 0;
    for (const int run : runs) {
        if (run >= kLongRunLength) {
            // A run of 5 costs 3, and each further module 1 more, so a run of 7 costs 5.
            penalty += kLongRunPenalty + run - kLongRunLength;
        }
    }

    // The light border counts as space beside a finder-like pattern, but not as a long run.
    runs.front() += side;
    runs.back() += side;
    // Dark runs have odd indices, as the first run is light. Starting at 3 and stopping 3 before
    // the end leaves room for the two dark runs and the light space on each side of the centre.
    for (std::size_t centre = 3; centre + 3 < runs.size(); centre += 2) {
        const int unit = runs[centre - 1];
        const bool finderLike = runs[centre] == 3 * unit && runs[centre - 2] == unit && runs[centre + 1] == unit &&
                                runs[centre + 2] == unit;
        if (finderLike) {
            const int before = runs[centre - 3];
            const int after = runs[centre + 3];
            // Looks for dark and light in the ratio 1:1:3:1:1 with four units of light on one side
            // and at least one on the other. With four on both sides, both lines count and the
            // cost is 80.
            penalty += after >= 4 * unit && before >= unit ? kFinderLikePenalty : 0;
            penalty += before >= 4 * unit && after >= unit ? kFinderLikePenalty : 0;
        }
    }
    return penalty;
}

/// The run lengths of a line in the form that LinePenalty takes; `runs` has room for two more than its modules.
template <typename IsDarkAt>
std::span<int> MeasureRuns(int side, IsDarkAt isDarkAt, std::vector<int>& runs) {
    // The buffer is reused from line to line, so old lengths must go first.
    std::ranges::fill(runs, 0);
    std::size_t current = 0;
    bool previous = false;
    for (int position = 0; position < side; ++position) {
        const bool dark = isDarkAt(position);
        // A line that begins dark moves on at once and leaves run 0 empty. Dark, dark, light, dark
        // gives 0, 2, 1, 1, 0, the last zero being added by the return below.
        current += dark != previous ? 1 : 0;
        ++runs[current];
        previous = dark;
    }
    return std::span(runs).first(current + (previous ? 2 : 1));
}

}  // namespace

QrSymbol::QrSymbol(int version, std::span<const std::uint8_t> codewords)
    : side_(SideOf(version)), dark_(static_cast<std::size_t>(side_ * side_), 0), isData_(dark_.size(), 1) {
    DrawFunctionPatterns(version);
    PlaceCodewords(codewords);
}

QrSymbol QrSymbol::Masked(QrErrorCorrectionLevel level, int mask) const {
    QrSymbol masked = *this;
    for (int y = 0; y < side_; ++y) {
        for (int x = 0; x < side_; ++x) {
            if (MaskInverts(mask, y, x)) {
                // isData_ is 1 only for data modules, so the exclusive or leaves the fixed
                // patterns as they are.
                masked.dark_[IndexOf(x, y)] ^= isData_[IndexOf(x, y)];
            }
        }
    }
    masked.DrawFormatBits(level, mask);
    return masked;
}

int QrSymbol::CalculatePenalty() const {
    int penalty = 0;
    std::vector<int> runs(static_cast<std::size_t>(side_ + 2));
    for (int line = 0; line < side_; ++line) {
        penalty += LinePenalty(MeasureRuns(side_, [&](int x) { return IsDark(x, line); }, runs), side_);
        penalty += LinePenalty(MeasureRuns(side_, [&](int y) { return IsDark(line, y); }, runs), side_);
    }

    for (int y = 0; y + 1 < side_; ++y) {
        for (int x = 0; x + 1 < side_; ++x) {
            const int darkCorners = IsDark(x, y) + IsDark(x + 1, y) + IsDark(x, y + 1) + IsDark(x + 1, y + 1);
            // The count is 0 or 4 when all four modules share a colour. Overlapping squares count
            // separately, so a 3 by 3 area of one colour costs 12.
            penalty += darkCorners % 4 == 0 ? kBlockPenalty : 0;
        }
    }

    // One step for every five per cent by which the dark share strays beyond 45 to 55 per cent.
    const int total = side_ * side_;
    // Divided by the total, this is the distance from one half in steps of 5 per cent. A dark
    // share of 58 per cent gives 1.6, rounded up to 2, less 1, so it costs 10. An exact half would
    // give -1, but the side is odd, so the total is too.
    const int deviation = std::abs(20 * static_cast<int>(std::ranges::count(dark_, 1)) - 10 * total);
    return penalty + ((deviation + total - 1) / total - 1) * kImbalancePenalty;
}

void QrSymbol::SetFunctionModule(int x, int y, bool dark) {
    dark_[IndexOf(x, y)] = dark ? 1 : 0;
    // Takes the module away from both the codewords and the masks.
    isData_[IndexOf(x, y)] = 0;
}

void QrSymbol::DrawRings(int centreX, int centreY, std::span<const bool> darkRings) {
    const int radius = static_cast<int>(darkRings.size()) - 1;
    // The ring around a finder reaches one module beyond the grid at the corner, so the area is
    // clipped.
    for (int y = std::max(centreY - radius, 0); y <= std::min(centreY + radius, side_ - 1); ++y) {
        for (int x = std::max(centreX - radius, 0); x <= std::min(centreX + radius, side_ - 1); ++x) {
            // The larger of the two distances makes the rings square; ring 0 is the centre.
            const int ring = std::max(std::abs(x - centreX), std::abs(y - centreY));
            SetFunctionModule(x, y, darkRings[static_cast<std::size_t>(ring)]);
        }
    }
}

void QrSymbol::DrawFunctionPatterns(int version) {
    DrawRings(3, 3, kFinderRings);
    DrawRings(side_ - 4, 3, kFinderRings);
    DrawRings(3, side_ - 4, kFinderRings);

    // Before the timing lines, so that only a finder can have taken a centre.
    const std::vector<int> positions = AlignmentPositions(version);
    for (const int y : positions) {
        for (const int x : positions) {
            // In version 2 the positions 6 and 18 give four centres, of which three lie in finders
            // and only (18, 18) is drawn.
            if (isData_[IndexOf(x, y)] != 0) {
                DrawRings(x, y, kAlignmentRings);
            }
        }
    }

    for (int i = 8; i < side_ - 8; ++i) {
        // Alignment patterns on these lines have even centres, so their dark modules coincide with
        // the even ones here and redrawing does not damage them.
        SetFunctionModule(i, kTimingLine, i % 2 == 0);
        SetFunctionModule(kTimingLine, i, i % 2 == 0);
    }
    SetFunctionModule(kFormatLine, side_ - 8, true);

    // Only reserves the format areas; Masked draws the real bits.
    DrawFormatBits(QrErrorCorrectionLevel::M, 0);
    if (version >= kFirstVersionWithVersionBits) {
        DrawVersionBits(version);
    }
}

void QrSymbol::DrawFormatBits(QrErrorCorrectionLevel level, int mask) {
    const unsigned data = kLevelFormatBits[static_cast<std::size_t>(level)] << 3 | static_cast<unsigned>(mask);
    const unsigned bits = AppendBchRemainder(data, kFormatGenerator) ^ kFormatXorPattern;
    // Positions 0 to 5 stay, while 6 and 7 become 7 and 8, so that no format bit lands on a timing
    // line.
    const auto skippingTiming = [](int position) { return position < kTimingLine ? position : position + 1; };

    // One copy bends around the top-left finder; the other is split between the two other finders.
    for (int bit = 0; bit < 8; ++bit) {
        SetFunctionModule(kFormatLine, skippingTiming(bit), BitOf(bits, bit));
        SetFunctionModule(side_ - 1 - bit, kFormatLine, BitOf(bits, bit));
    }
    for (int bit = 8; bit < 15; ++bit) {
        SetFunctionModule(skippingTiming(14 - bit), kFormatLine, BitOf(bits, bit));
        SetFunctionModule(kFormatLine, side_ - 15 + bit, BitOf(bits, bit));
    }
}

void QrSymbol::DrawVersionBits(int version) {
    const unsigned bits = AppendBchRemainder(static_cast<unsigned>(version), kVersionGenerator);
    for (int bit = 0; bit < 18; ++bit) {
        // Three modules wide and six long, next to a finder; the second copy is the first with x
        // and y exchanged.
        const int across = side_ - 11 + bit % 3;
        const int along = bit / 3;
        SetFunctionModule(across, along, BitOf(bits, bit));
        SetFunctionModule(along, across, BitOf(bits, bit));
    }
}

void QrSymbol::PlaceCodewords(std::span<const std::uint8_t> codewords) {
    std::size_t placed = 0;
    const auto placeNextBit = [&](int x, int y) {
        // Modules left after the last codeword stay light here but still count as data, so a mask
        // can flip them. Version 2 has 7 of these.
        if (isData_[IndexOf(x, y)] != 0 && placed < 8 * codewords.size()) {
            dark_[IndexOf(x, y)] = BitOf(codewords[placed / 8], 7 - static_cast<int>(placed % 8)) ? 1 : 0;
            ++placed;
        }
    };

    bool upward = true;
    // Walks in pairs of columns from the right, turning at each end. After columns 8 and 7 it
    // moves on by 3 to 5 and 4, because column 6 is the timing line.
    for (int right = side_ - 1; right > 0; right -= right == kTimingLine + 2 ? 3 : 2) {
        for (int step = 0; step < side_; ++step) {
            const int y = upward ? side_ - 1 - step : step;
            placeNextBit(right, y);
            placeNextBit(right - 1, y);
        }
        upward = !upward;
    }
}

}  // namespace vintaro
