/*
 * Colours each pixel by the module that covers it, found by dividing the pixel's position by the
 * scale: at scale 3, pixels 3 to 5 show module 1.
 */
#include "exchange/qr/qr_code_texture_factory.h"

#include <algorithm>

namespace vintaro::QrCodeTextureFactory {

Bitmap Create(const QrMatrix& matrix, int pixelsPerModule) {
    constexpr Rgba kDark{0, 0, 0, 255};
    constexpr Rgba kLight{255, 255, 255, 255};

    const int scale = std::max(pixelsPerModule, 1);
    const int side = matrix.Size * scale;
    Bitmap picture({side, side});
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) picture.At(x, y) = matrix.IsDark(x / scale, y / scale) ? kDark : kLight;
    }
    return picture;
}

}  // namespace vintaro::QrCodeTextureFactory
