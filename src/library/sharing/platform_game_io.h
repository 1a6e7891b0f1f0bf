// Exchanges texts and QR pictures with the system's clipboard. Nothing here throws.
#pragma once

#include <string>
#include <string_view>

#include "exchange/exchange_result.h"

namespace vintaro::PlatformGameIO {

/// False for an empty text, and when the clipboard refuses it.
bool CopyPayloadToClipboard(const std::string& text);
bool CopyImageToClipboard(std::string_view pngBytes);
/// The trimmed text, never blank. The error is a text for the player.
ExchangeResult<std::string> TryReadClipboard();

}  // namespace vintaro::PlatformGameIO
