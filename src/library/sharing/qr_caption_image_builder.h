// The picture that goes onto the clipboard: a QR code with its link written under it.
#pragma once

#include <string_view>

#include "exchange/qr/qr_matrix.h"
#include "platform/bitmap.h"

namespace vintaro::QrCaptionImageBuilder {

/// Only the code when the link is blank or cannot be drawn.
Bitmap Create(const QrMatrix& matrix, std::string_view url, int pixelsPerModule);

}  // namespace vintaro::QrCaptionImageBuilder
