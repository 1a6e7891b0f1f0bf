/*
 * Every draw advances one 64-bit state through NextBits, so an equal seed and order of calls give
 * equal results, and one draw more or less shifts all that follow.
 */
#include "base/random.h"

#include <cstring>

#include <fmt/core.h>

#include "base/bytes.h"

namespace vintaro {

uint64_t Random::FreshSeed() {
    uint64_t seed = 0;
    std::memcpy(&seed, SecureRandomBytes(sizeof seed).data(), sizeof seed);
    return seed;
}

// SplitMix64: unlike the standard distributions, it gives the same numbers with every library.
uint64_t Random::NextBits() {
    state_ += 0x9E3779B97F4A7C15ULL;
    uint64_t bits = state_;
    bits = (bits ^ (bits >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    bits = (bits ^ (bits >> 27U)) * 0x94D049BB133111EBULL;
    return bits ^ (bits >> 31U);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting, since the span of two ints can exceed an int: from -2000000000
    // to 2000000000 it is 4000000000.
    const auto count = static_cast<uint64_t>(int64_t{maxExclusive} - min);
    return static_cast<int>(min + static_cast<int64_t>(NextBits() % count));
}

float Random::Unit() {
    // Keeps 24 bits, which a float holds exactly, so the largest result, 16777215 / 16777216, is
    // not rounded up to 1.
    return static_cast<float>(NextBits() >> 40U) * 0x1p-24F;
}

std::string Random::NextGuidDigits() {
    const uint64_t withVersion = (NextBits() & ~0xF000ULL) | 0x4000ULL;
    const uint64_t withVariant = (NextBits() >> 2U) | (1ULL << 63U);
    return fmt::format("{:016x}{:016x}", withVersion, withVariant);
}

std::string Random::NextGuid() {
    std::string guid = NextGuidDigits();
    // Positions count the hyphens already inserted, so they must ascend: 13 is 8 digits, 1 hyphen
    // and 4 digits.
    for (const size_t position : {8, 13, 18, 23}) guid.insert(position, 1, '-');
    return guid;
}

}  // namespace vintaro
