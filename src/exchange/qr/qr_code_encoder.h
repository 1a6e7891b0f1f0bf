// Encodes a text as a QR Code Model 2 symbol (ISO/IEC 18004) in byte mode.
#pragma once

#include <string_view>

#include "exchange/exchange_result.h"
#include "exchange/qr/qr_matrix.h"

namespace vintaro::QrCodeEncoder {

inline constexpr int QuietZoneModules = 4;

/// The smallest symbol that holds the text. Fails for an empty text and for one beyond the largest symbol.
ExchangeResult<QrMatrix> TryEncode(std::string_view text, QrErrorCorrectionLevel level = QrErrorCorrectionLevel::M,
                                   int quietZone = QuietZoneModules);

}  // namespace vintaro::QrCodeEncoder
