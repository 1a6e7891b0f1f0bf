#include "base/color.h"

#include "base/numeric.h"

namespace vintaro {

uint8_t ColorByte(float component) {
    return static_cast<uint8_t>(RoundToInt(Clamp01(component) * 255));
}

Color Lerp(const Color& from, const Color& to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace vintaro
