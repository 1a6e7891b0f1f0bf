// The data half of the QR encoder: capacities, and a text as the interleaved codewords of a symbol.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "exchange/qr/qr_matrix.h"

namespace vintaro::QrCodewords {

inline constexpr int kMaxVersion = 40;

/// The most bytes that a symbol holds in byte mode.
std::size_t ByteCapacity(int version, QrErrorCorrectionLevel level);

/// The smallest version that holds that many bytes.
std::optional<int> ChooseVersion(std::size_t dataBytes, QrErrorCorrectionLevel level);

/// Data and correction codewords in the order in which they are placed. The text must fit the version.
std::vector<std::uint8_t> Create(std::string_view text, int version, QrErrorCorrectionLevel level);

}  // namespace vintaro::QrCodewords
