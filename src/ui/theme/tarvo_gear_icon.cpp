/*
 * Computes the alpha of a gear pixel by pixel from polar coordinates and keeps the resulting
 * sprite. GetSprite draws through DrawGear while the cache is empty, and DrawGear asks Coverage
 * about each pixel, in coordinates that run from -1 to 1 across the picture.
 */
#include "ui/theme/tarvo_gear_icon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/color.h"
#include "base/numeric.h"
#include "base/runtime.h"

namespace vintaro::TarvoGearIcon {

namespace {

// Radii are fractions of half the picture.
constexpr float kHoleRadius = 0.3F;
constexpr float kRootRadius = 0.68F;
// Short of 1, to leave room for the smooth edge: 1.6 pixels in a picture of 64.
constexpr float kTipRadius = 0.95F;
constexpr float kSector = 2 * std::numbers::pi_v<float> / TeethCount;

struct GearCache {
    Sprite sprite;
};

float Coverage(Vec2 point, float pixel) {
    const float sectors = std::atan2(point.y, point.x) / kSector;
    // The floor brings the negative angles of atan2 into the range from 0 to 1 as well: -0.25
    // sectors become 0.75.
    const float withinSector = sectors - std::floor(sectors);
    // Full height over the middle 30 % of a sector, none within 10 % of its edges.
    const float toothHeight = 1.6F - 4 * std::abs(withinSector - 0.5F);
    // A quarter of the way into a sector the height is 0.6, which puts the rim at 0.68 + 0.6 *
    // 0.27 = 0.842.
    const float rim = Lerp(kRootRadius, kTipRadius, toothHeight);
    const float distance = point.Length();
    // The smaller of the two distances is positive between hole and rim. Divided by the size of a
    // pixel it counts pixels, so a point on an edge gets 0.5 and one a quarter of a pixel inside
    // gets 0.75.
    return Clamp01(std::min(rim - distance, distance - kHoleRadius) / pixel + 0.5F);
}

Bitmap DrawGear(int size) {
    Bitmap bitmap({size, size});
    const float half = static_cast<float>(size) / 2;
    // Samples the centres of pixels, which keeps the gear symmetric: at size 64 the first lies at
    // -0.984 and the last at 0.984.
    const auto fromCenter = [half](int pixel) { return (static_cast<float>(pixel) + 0.5F - half) / half; };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bitmap.At(x, y) = {255, 255, 255, ColorByte(Coverage({fromCenter(x), fromCenter(y)}, 1 / half))};
        }
    }
    return bitmap;
}

}  // namespace

Sprite GetSprite(int size) {
    Sprite& cached = Runtime::Service<GearCache>().sprite;
    if (!cached) cached = Sprite::FromBitmap(DrawGear(size));
    return cached;
}

}  // namespace vintaro::TarvoGearIcon
