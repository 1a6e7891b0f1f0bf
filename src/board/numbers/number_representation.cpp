/*
 * Turns integers into text and back through one constant table of specs, looked up by code. A spec
 * writes either a minus sign and a magnitude or the bit pattern of a two's-complement number.
 * `SanitizeTyping` reduces typed text to a legal shape, `CommitTyping` runs it once more and
 * tidies the result, and `TryParse` decides whether a text denotes a value.
 */
#include "board/numbers/number_representation.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "base/text.h"
#include "board/numbers/digits.h"

namespace vintaro::NumberRepresentation {
namespace {

constexpr Spec Plain(std::string_view code, int radix, int minValue, int maxValue) {
    return {code, radix, 0, 0, minValue, maxValue};
}

constexpr Spec Complement(std::string_view code, int radix, int digits, int bits) {
    // Bits are given apart from digits because three octal digits could hold nine bits, while
    // "8C3S" has eight: -128 to 127.
    const int signBit = 1 << (bits - 1);
    return {code, radix, digits, bits, -signBit, signBit - 1};
}

// A plain range is what fits in six characters, except that base 4 ends at 2047.
constexpr std::array kSpecs{
    Plain("10", 10, -99999, 999999),     Plain("2", 2, -31, 63),        Complement("2C6", 2, 6, 6),
    Plain("4", 4, -1023, 2047),          Complement("4C4", 4, 4, 8),    Plain("8", 8, -32767, 262143),
    Complement("8C4", 8, 4, 12),         Complement("8C3S", 8, 3, 8),   Complement("8C2", 8, 2, 6),
    Plain("16", 16, -1048575, 16777215), Complement("16C4", 16, 4, 16), Complement("16C2", 16, 2, 8),
};
// `Decimal` takes the first entry and menus follow the table, so its order must match `AllCodes`.
static_assert(std::ranges::equal(kSpecs, AllCodes, {}, &Spec::Code));

std::optional<int> ParseComplement(const Spec& spec, std::string_view text) {
    const int modulus = 1 << spec.BitWidth;
    const std::optional<int> bits = Digits::Parse(text, spec.Radix);
    if (!bits || *bits >= modulus) return std::nullopt;
    // The upper half of the bit patterns is negative: "ff" in "16C2" is 255, above 127, and gives
    // 255 - 256 = -1.
    return *bits > spec.MaxValue ? *bits - modulus : *bits;
}

std::optional<int> ParsePlain(const Spec& spec, std::string_view text) {
    const bool negative = text.starts_with('-');
    const std::optional<int> magnitude = Digits::Parse(text.substr(negative ? 1 : 0), spec.Radix);
    // A lone "-" has no magnitude, and "-0" is refused.
    if (!magnitude || (negative && *magnitude == 0)) return std::nullopt;
    const int value = negative ? -*magnitude : *magnitude;
    return spec.IsInRange(value) ? std::optional(value) : std::nullopt;
}

}  // namespace

bool Spec::IsDigitAllowed(char character) const {
    return Digits::Value(character, Radix).has_value();
}

std::string Spec::Format(int value) const {
    if (!IsInRange(value)) throw std::out_of_range("Value out of range for representation " + std::string(Code));
    // The mask maps a negative value to its bit pattern: -1 in "16C2" becomes 255 and prints as
    // "ff".
    if (IsComplement()) return Digits::Format(value & ((1 << BitWidth) - 1), Radix, ComplementDigits);
    return (value < 0 ? "-" : "") + Digits::Format(std::abs(value), Radix);
}

std::optional<int> Spec::TryParse(std::string_view text) const {
    if (text.size() > static_cast<size_t>(MaxCharCount())) return std::nullopt;
    return IsComplement() ? ParseComplement(*this, text) : ParsePlain(*this, text);
}

std::string Spec::SanitizeTyping(std::string_view text, bool allowMinusKey) const {
    std::string digits = Digits::Keep(text, Radix);
    if (IsComplement()) return digits.substr(0, ComplementDigits);

    // Minus signs count wherever they stand, so a second one cancels the first: "5-" becomes "-5",
    // and "-5-" becomes "5".
    const bool negative = allowMinusKey && std::ranges::count(text, '-') % 2 == 1;
    const std::string sign = negative ? "-" : "";
    if (digits.empty()) return sign;

    // Leading zeros go, but the last digit stays: "007" becomes "7" and "000" becomes "0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const size_t room = MaxTotalCharsIncludingMinus - sign.size();
    if (digits.size() > room) digits.erase(0, digits.size() - room);
    // "-0" shrinks to "-", which keeps the sign for the next digit.
    return negative && digits == "0" ? sign : sign + digits;
}

std::string Spec::CommitTyping(std::string_view text, bool allowMinusKey) const {
    std::string typed = SanitizeTyping(text, allowMinusKey);
    if (typed == "-") return "";
    const std::optional<int> value = TryParse(typed);
    // Formatting the value again pads a short complement text to full width: "f" in "16C2" becomes
    // "0f".
    return IsComplement() && value ? Format(*value) : typed;
}

const Spec& Decimal() {
    return kSpecs.front();
}

const Spec* TryGet(std::string_view code) {
    const auto found = std::ranges::find(kSpecs, ToUpper(Trim(code)), &Spec::Code);
    return found != kSpecs.end() ? &*found : nullptr;
}

const Spec& Get(std::string_view code) {
    if (IsBlank(code)) return Decimal();
    if (const Spec* spec = TryGet(code)) return *spec;
    throw std::invalid_argument("Unknown number representation code: " + std::string(code));
}

std::string NormalizeCode(std::string_view code) {
    return IsBlank(code) ? std::string(CodeDecimal) : ToUpper(Trim(code));
}

bool IsDecimalCode(std::string_view code) {
    return NormalizeCode(code) == CodeDecimal;
}

std::string ToStandardRadixCode(std::string_view code) {
    const Spec* spec = TryGet(code);
    // This works because the code of a plain form is its radix in decimal.
    return spec ? std::to_string(spec->Radix) : std::string(CodeDecimal);
}

std::vector<std::string> GetCodesCompatibleWith(std::span<const int> values, std::string_view alwaysIncludeCode,
                                                bool excludeComplements) {
    const Spec* always = TryGet(alwaysIncludeCode);
    std::vector<std::string> codes;
    for (const Spec& spec : kSpecs) {
        const bool offered = !(excludeComplements && spec.IsComplement());
        const bool showsAll = std::ranges::all_of(values, [&](int value) { return spec.IsInRange(value); });
        // The address comparison lets the requested code in even when it is an excluded
        // complement; a null `always` matches no entry. With no values, each offered code is
        // listed.
        if (&spec == always || (offered && showsAll)) codes.emplace_back(spec.Code);
    }
    return codes;
}

}  // namespace vintaro::NumberRepresentation
