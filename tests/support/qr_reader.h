// Reads QR codes back with zbar, a decoder that shares nothing with our encoder.
#pragma once

#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace vintaro::test {

/// The bytes of the first QR code in the picture.
std::optional<std::string> ReadQrCode(const Bitmap& picture);

}  // namespace vintaro::test
