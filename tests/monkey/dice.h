// The random choices of the monkey, all from one seed.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>

#include "base/random.h"

namespace vintaro::test {

class Dice : public Random {
public:
    using Random::Random;

    bool OneIn(int count) { return Range(0, count) == 0; }

    /// `options` must not be empty.
    template <typename Options>
    auto Pick(const Options& options) {
        return *std::next(std::begin(options), Range(0, static_cast<int>(std::size(options))));
    }
    template <typename T>
    T Pick(std::initializer_list<T> options) {
        return Pick<std::initializer_list<T>>(options);
    }
};

}  // namespace vintaro::test
