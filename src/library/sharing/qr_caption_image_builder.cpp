/*
 * Draws the QR code on white with its link centred in a strip below. The bare code is made first
 * and remains the result if there is no link or the caption fails.
 */
#include "library/sharing/qr_caption_image_builder.h"

#include <algorithm>

#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "exchange/qr/qr_code_texture_factory.h"
#include "scene/text_picture.h"

namespace vintaro::QrCaptionImageBuilder {
namespace {

constexpr double kWidthFactor = 1.5;
constexpr int kMargin = 48;
constexpr int kGap = 24;
constexpr int kStripHeight = 104;
constexpr float kFontSize = 68;
constexpr float kMinFontSize = 12;

void Paste(const Bitmap& part, int left, int top, Bitmap& picture) {
    // Copies row by row without clipping, so the part has to fit inside the picture at that place.
    for (int y = 0; y < part.size.height; ++y) std::copy_n(&part.At(0, y), part.size.width, &picture.At(left, top + y));
}

Bitmap Compose(const Bitmap& code, const std::string& url) {
    // The code is taken to be square. With a side of 400 the picture is 600 wide and 624 high, the
    // code starts at 100, 48 and the strip at 472.
    const int side = code.size.width;
    const int width = CeilToInt(kWidthFactor * side);
    const int stripTop = kMargin + side + kGap;
    Bitmap picture({width, stripTop + kStripHeight + kMargin}, Rgba{255, 255, 255, 255});
    Paste(code, (width - side) / 2, kMargin, picture);
    Paste(RenderTextStrip(url, {width, kStripHeight}, kMargin, kFontSize, kMinFontSize), 0, stripTop, picture);
    return picture;
}

}  // namespace

Bitmap Create(const QrMatrix& matrix, std::string_view url, int pixelsPerModule) {
    // Outside the try: without a code there is nothing to fall back on.
    Bitmap code = QrCodeTextureFactory::Create(matrix, pixelsPerModule);
    if (IsBlank(url)) return code;
    try {
        return Compose(code, Trim(url));
    } catch (const std::exception& error) {
        Log::Warning("QR caption compose failed; using QR only. {}", error.what());
        return code;
    }
}

}  // namespace vintaro::QrCaptionImageBuilder
