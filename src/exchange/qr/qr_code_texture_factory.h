// Draws a QR symbol as a black-and-white picture.
#pragma once

#include "exchange/qr/qr_matrix.h"
#include "platform/bitmap.h"

namespace vintaro::QrCodeTextureFactory {

/// A square of `Size` modules, each at least one pixel wide. Show it with nearest-neighbour filtering.
Bitmap Create(const QrMatrix& matrix, int pixelsPerModule);

}  // namespace vintaro::QrCodeTextureFactory
