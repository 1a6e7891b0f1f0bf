/*
 * Turns the picture into one grey byte per pixel and lets zbar look for QR codes alone.
 */
#include "support/qr_reader.h"

#include <vector>

#include <zbar.h>

namespace vintaro::test {

std::optional<std::string> ReadQrCode(const Bitmap& picture) {
    std::vector<uint8_t> grey;
    grey.reserve(picture.pixels.size());
    for (const Rgba& pixel : picture.pixels) grey.push_back((pixel.r + pixel.g + pixel.b) / 3);

    zbar::ImageScanner scanner;
    // ZBAR_NONE addresses all symbologies: they are switched off first, then QR is switched on
    // again.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // Otherwise zbar guesses a character set and converts the bytes.
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    zbar::Image image(picture.size.width, picture.size.height, "Y800", grey.data(), grey.size());
    // Zero means that nothing was found, a negative result that the scan failed.
    if (scanner.scan(image) <= 0) return std::nullopt;
    return image.symbol_begin()->get_data();
}

}  // namespace vintaro::test
