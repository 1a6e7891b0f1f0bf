// The picture half of the QR encoder: function patterns, codeword placement, masks and their penalty.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "exchange/qr/qr_matrix.h"

namespace vintaro {

/// The module grid of one symbol, without a quiet zone. Row 0 is the top.
class QrSymbol {
public:
    static constexpr int kMaskCount = 8;

    /// The function patterns and the codewords, not yet masked.
    QrSymbol(int version, std::span<const std::uint8_t> codewords);

    /// A copy with the mask applied and the format bits that announce it.
    QrSymbol Masked(QrErrorCorrectionLevel level, int mask) const;

    /// How hard the symbol is to scan; the encoder keeps the mask with the lowest figure.
    int CalculatePenalty() const;

    int Side() const { return side_; }
    bool IsDark(int x, int y) const { return dark_[IndexOf(x, y)] != 0; }

private:
    std::size_t IndexOf(int x, int y) const { return static_cast<std::size_t>(y) * side_ + x; }

    void SetFunctionModule(int x, int y, bool dark);
    /// Concentric square rings around a centre, the innermost first; what falls outside the grid is left out.
    void DrawRings(int centreX, int centreY, std::span<const bool> darkRings);
    void DrawFunctionPatterns(int version);
    void DrawFormatBits(QrErrorCorrectionLevel level, int mask);
    void DrawVersionBits(int version);
    void PlaceCodewords(std::span<const std::uint8_t> codewords);

    int side_;
    std::vector<std::uint8_t> dark_;
    std::vector<std::uint8_t> isData_;
};

}  // namespace vintaro
