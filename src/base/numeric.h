// Rounding and range helpers that are defined for every input, also for NaN and for values beyond the integers.
#pragma once

#include <cstdint>
#include <optional>

namespace vintaro {

/// Halves go to the even neighbour. These three saturate at the ends of int and give 0 for NaN.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);

/// Nothing when the value does not fit.
std::optional<int> NarrowToInt(int64_t value);

/// The sum, held at the ends of int.
int SaturatingAdd(int a, int b);
/// The sum, held at the ends of int64_t.
int64_t SaturatingAdd64(int64_t a, int64_t b);

/// Unlike std::clamp this accepts `low` above `high`; `low` is tested first.
template <typename T>
constexpr T Clamp(T value, T low, T high) {
    if (value < low) return low;
    return value > high ? high : value;
}

/// NaN gives 0.
constexpr float Clamp01(float value) {
    return value > 0 ? Clamp(value, 0.0F, 1.0F) : 0;
}

/// `t` is clamped to 0..1.
constexpr float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

/// Equal but for rounding errors.
bool NearlyEqual(float a, float b);

}  // namespace vintaro
