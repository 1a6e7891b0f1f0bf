/*
 * Rounds, narrows and adds numbers, checking ranges before any conversion or sum that could
 * overflow.
 */
#include "base/numeric.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vintaro {
namespace {

int Saturate(double whole) {
    // NaN would pass both comparisons in Clamp and reach the cast, which is undefined for it.
    if (std::isnan(whole)) return 0;
    return static_cast<int>(Clamp<double>(whole, INT_MIN, INT_MAX));
}

}  // namespace

int RoundToInt(double value) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return Saturate(std::nearbyint(value));
}

int FloorToInt(double value) {
    return Saturate(std::floor(value));
}

int CeilToInt(double value) {
    return Saturate(std::ceil(value));
}

std::optional<int> NarrowToInt(int64_t value) {
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

int64_t SaturatingAdd64(int64_t a, int64_t b) {
    // Tested by subtraction, since signed overflow in a + b would be undefined.
    if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
    if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
    return a + b;
}

int SaturatingAdd(int a, int b) {
    return static_cast<int>(Clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

bool NearlyEqual(float a, float b) {
    constexpr float kTolerance = 1e-6F;
    // Absolute up to magnitude 1, relative above: around 1000 the tolerance is 0.001.
    return std::abs(a - b) <= kTolerance * std::max({1.0F, std::abs(a), std::abs(b)});
}

}  // namespace vintaro
