// The seeded source of every pseudo-random choice, so that any run can be replayed. Not for secrets.
#pragma once

#include <cstdint>
#include <string>

namespace vintaro {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    /// A seed that differs from run to run.
    static uint64_t FreshSeed();

    uint64_t NextBits();
    /// From `min` up to but without `maxExclusive`; `min` when that range is empty.
    int Range(int min, int maxExclusive);
    /// From 0 up to but without 1.
    float Unit();
    float Between(float min, float max) { return min + (max - min) * Unit(); }

    /// A version 4 GUID as 32 lower-case hexadecimal digits.
    std::string NextGuidDigits();
    /// The same in groups of 8-4-4-4-12.
    std::string NextGuid();

private:
    uint64_t state_;
};

}  // namespace vintaro
