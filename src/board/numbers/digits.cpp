/*
 * Converts between numbers and digit text in bases up to 16; `Keep` and `Parse` both judge
 * characters through `Value`, and digits come out in lower case.
 */
#include "board/numbers/digits.h"

#include <utility>

#include "base/text.h"

namespace vintaro::Digits {
namespace {

constexpr std::string_view kDigitCharacters = "0123456789abcdef";

}  // namespace

std::optional<int> Value(char character, int radix) {
    const std::optional<int> digit = HexDigitValue(static_cast<unsigned char>(character));
    return digit && *digit < radix ? digit : std::nullopt;
}

std::string Keep(std::string_view text, int radix) {
    std::string kept;
    for (const char character : text) {
        if (const std::optional<int> digit = Value(character, radix)) kept += kDigitCharacters[*digit];
    }
    return kept;
}

std::optional<int> Parse(std::string_view text, int radix) {
    if (text.empty()) return std::nullopt;
    int64_t number = 0;
    for (const char character : text) {
        const std::optional<int> digit = Value(character, radix);
        if (!digit) return std::nullopt;
        // Before this step `number` fits an int, so in 64 bits the product cannot overflow ahead
        // of the range check.
        number = number * radix + *digit;
        if (!std::in_range<int>(number)) return std::nullopt;
    }
    return static_cast<int>(number);
}

std::string Format(uint32_t number, int radix, int minWidth) {
    std::string text;
    // The width test also makes zero visible: the default of 1 gives "0", whereas a width of 0
    // would give an empty text.
    for (; number > 0 || std::cmp_less(text.size(), minWidth); number /= radix) {
        text.insert(text.begin(), kDigitCharacters[number % radix]);
    }
    return text;
}

}  // namespace vintaro::Digits
