// Digits up to base 16, shared by the number representations and the finite number sets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vintaro::Digits {

/// The value of a digit of either case; nothing when it is not one of that radix.
std::optional<int> Value(char character, int radix);

/// The digits of `text` that lie below `radix`, in lower case.
std::string Keep(std::string_view text, int radix);

/// Nothing for an empty text, any other character than digits, or a number beyond 31 bits.
std::optional<int> Parse(std::string_view text, int radix);

/// In lower case, led by zeros up to `minWidth`.
std::string Format(uint32_t number, int radix, int minWidth = 1);

}  // namespace vintaro::Digits
