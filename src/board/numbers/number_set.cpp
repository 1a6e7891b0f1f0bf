/*
 * Implements the arithmetic, parsing and typing rules of integer sets and finite groups on plain
 * ints. A finite operation unpacks its operands into digits, works on those and packs the result
 * again; `ComponentsOf` is the gate that refuses ints which are not elements. Integer operations
 * compute in 64 bits and pass the result through `IntegerResult`. The functions in `NumberSet`
 * build the specs from codes, and the operations rely on what that parsing ensures: moduli of 2 to
 * 16, at most three summands and degrees of 3 to 5.
 */
#include "board/numbers/number_set.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "base/random.h"
#include "base/text.h"
#include "board/numbers/digits.h"

namespace vintaro {
namespace {

constexpr int kDecimal = 10;
constexpr int kHexadecimal = 16;
constexpr int kMinModulus = 2;
// With 16 as the limit a component is at most 15, so it always fits one hexadecimal digit.
constexpr int kMaxModulus = 16;
constexpr size_t kMaxSummands = 3;
constexpr int kMinPermDegree = 3;
// This also sizes `Components`, so it must not fall below `kMaxSummands`.
constexpr int kMaxPermDegree = 5;

/// The digits of a packed element, most significant first: its components, or the images of a permutation.
using Components = std::array<int, kMaxPermDegree>;

/// Nothing for a negative value or one with more digits than an element has.
std::optional<Components> Unpack(const NumberSetSpec& set, int value) {
    if (value < 0) return std::nullopt;
    const int radix = set.ComponentPackRadix();
    Components components{};
    for (int i = set.ElementWidth() - 1; i >= 0; --i) {
        components[i] = value % radix;
        value /= radix;
    }
    // A remainder means too many digits: over "Z3+Z4", 23 unpacks to 2 and 3, while 123 leaves 1
    // and is refused.
    return value == 0 ? std::optional(components) : std::nullopt;
}

// The inverse of `Unpack`, without any check of the components. Over "Z12+Z3" the radix is 16, so
// 11 and 2 give 11 * 16 + 2 = 178.
int Pack(const NumberSetSpec& set, const Components& components) {
    const int radix = set.ComponentPackRadix();
    int value = 0;
    for (int i = 0; i < set.ElementWidth(); ++i) value = value * radix + components[i];
    return value;
}

bool IsPermutation(const Components& images, int degree) {
    unsigned seen = 0;
    for (int i = 0; i < degree; ++i) seen |= 1U << images[i];
    // Exactly bits 1 to `degree` must be set; for degree 3 the mask is 16 - 2 = 14. A repeated
    // image leaves one of them clear, and a 0 or too high an image sets a bit outside.
    return seen == (2U << degree) - 2;
}

/// The components of an element of a finite set; nothing for any other value.
std::optional<Components> ComponentsOf(const NumberSetSpec& set, int value) {
    const std::optional<Components> components = Unpack(set, value);
    if (!components) return std::nullopt;
    if (set.Kind == NumberSetKind::Permutation && !IsPermutation(*components, set.PermDegree)) return std::nullopt;
    // A permutation has no moduli, so this loop checks only cyclic groups and direct sums.
    for (size_t i = 0; i < set.Moduli.size(); ++i) {
        if ((*components)[i] >= set.Moduli[i]) return std::nullopt;
    }
    return components;
}

/// Applies `operation(a, b, modulus)` to each component of two elements of a cyclic group or a direct sum.
template <typename Operation>
std::optional<int> Componentwise(const NumberSetSpec& set, int a, int b, Operation operation) {
    const std::optional<Components> left = ComponentsOf(set, a);
    const std::optional<Components> right = ComponentsOf(set, b);
    if (!left || !right) return std::nullopt;
    Components result{};
    for (size_t i = 0; i < set.Moduli.size(); ++i) {
        const std::optional<int> component = operation((*left)[i], (*right)[i], set.Moduli[i]);
        // One component without an answer leaves the whole element without one.
        if (!component) return std::nullopt;
        result[i] = *component;
    }
    return Pack(set, result);
}

// Tries each residue and gives up at a second match. Modulo 6, 4 / 5 is 2, since 2 * 5 = 10 leaves
// 4; 4 / 2 fits both 2 and 5, and 3 / 2 fits none, so neither has a result.
std::optional<int> UniqueCyclicQuotient(int product, int factor, int modulus) {
    std::optional<int> quotient;
    for (int candidate = 0; candidate < modulus; ++candidate) {
        if (candidate * factor % modulus != product) continue;
        if (quotient) return std::nullopt;
        quotient = candidate;
    }
    return quotient;
}

std::optional<int> ComposePerm(const NumberSetSpec& set, int outer, int inner) {
    const std::optional<Components> second = ComponentsOf(set, outer);
    const std::optional<Components> first = ComponentsOf(set, inner);
    if (!first || !second) return std::nullopt;
    Components images{};
    // Images count from 1 and the array from 0, hence the - 1. With outer 213 and inner 231, 1
    // goes to 2 and then to 1, and the result is 132; swapped operands give 321.
    for (int i = 0; i < set.PermDegree; ++i) images[i] = (*second)[(*first)[i] - 1];
    return Pack(set, images);
}

std::optional<int> InvertPerm(const NumberSetSpec& set, int permutation) {
    const std::optional<Components> images = ComponentsOf(set, permutation);
    if (!images) return std::nullopt;
    Components inverse{};
    // If i goes to j, the inverse sends j to i: 231 becomes 312.
    for (int i = 0; i < set.PermDegree; ++i) inverse[(*images)[i] - 1] = i + 1;
    return Pack(set, inverse);
}

std::optional<int> IntegerResult(const NumberSetSpec& set, int64_t exact) {
    // The range test must come first, because the cast would otherwise alter a value too large for
    // an int before `IsElement` sees it.
    if (!std::in_range<int>(exact) || !set.IsElement(static_cast<int>(exact))) return std::nullopt;
    return static_cast<int>(exact);
}

/// "N" has no 0, but may add and subtract it.
bool IsIntegerAddend(const NumberSetSpec& set, int value) {
    return value == 0 || set.IsElement(value);
}

std::optional<int> IntegerDifference(const NumberSetSpec& set, int minuend, int subtrahend) {
    if (!IsIntegerAddend(set, minuend) || !IsIntegerAddend(set, subtrahend)) return std::nullopt;
    return IntegerResult(set, int64_t{minuend} - subtrahend);
}

/// One more than the highest digit in the elements of a set.
int DigitLimit(const NumberSetSpec& set) {
    if (set.Kind == NumberSetKind::Permutation) return set.PermDegree + 1;
    // The largest modulus serves all positions, so over "Z2+Z5" a leading 4 can be typed, but
    // `TryParse` refuses the finished text.
    return set.IsFinite() ? std::ranges::max(set.Moduli) : kHexadecimal;
}

/// The number of "Z7", "Z_7" or "P4", written without leading zeros.
std::optional<int> ParseOrder(std::string_view digits, int min, int max) {
    const std::optional<int> order = Digits::Parse(digits, kDecimal);
    // `front` is reached only after a successful parse, which rules out an empty text.
    return order && *order >= min && *order <= max && digits.front() != '0' ? order : std::nullopt;
}

std::optional<NumberSetSpec> ParsePermutationGroup(std::string_view code) {
    const std::optional<int> degree = ParseOrder(code.substr(1), kMinPermDegree, kMaxPermDegree);
    if (!degree) return std::nullopt;
    return NumberSetSpec{std::string(code), NumberSetKind::Permutation, {}, *degree, NumberSignMode::NonNegative};
}

std::optional<NumberSetSpec> ParseCyclicGroups(std::string_view code) {
    std::vector<int> moduli;
    for (const std::string& summand : Split(code, "+")) {
        if (!summand.starts_with('Z')) return std::nullopt;
        const size_t prefixLength = summand.starts_with("Z_") ? 2 : 1;
        const std::optional<int> modulus = ParseOrder(summand.substr(prefixLength), kMinModulus, kMaxModulus);
        if (!modulus) return std::nullopt;
        moduli.push_back(*modulus);
    }
    if (moduli.empty() || moduli.size() > kMaxSummands) return std::nullopt;
    // The kind must be settled before `moduli` is moved into the spec below.
    const NumberSetKind kind = moduli.size() == 1 ? NumberSetKind::Cyclic : NumberSetKind::DirectSum;
    // Dropping the underscores gives "Z_7" and "Z7" the same code, and so equal specs. The order
    // of summands is kept.
    return NumberSetSpec{ReplaceAll(code, "_", ""), kind, std::move(moduli), 0, NumberSignMode::NonNegative};
}

NumberSetSpec Integers(std::string code, NumberSignMode signMode) {
    return {std::move(code), NumberSetKind::Integers, {}, 0, signMode};
}

}  // namespace

bool NumberSetSpec::RequiresHexDigits() const {
    return std::ranges::any_of(Moduli, [](int modulus) { return modulus > kDecimal; });
}

int NumberSetSpec::ElementWidth() const {
    return Kind == NumberSetKind::Permutation ? PermDegree : static_cast<int>(Moduli.size());
}

int NumberSetSpec::IdentityElement() const {
    // `Pack` reads only the first `PermDegree` entries, so degree 3 gives 123.
    return Kind == NumberSetKind::Permutation ? Pack(*this, {1, 2, 3, 4, 5}) : 0;
}

bool NumberSetSpec::IsElement(int value) const {
    if (IsFinite()) return ComponentsOf(*this, value).has_value();
    return AllowsMinus() || value > 0 || (value == 0 && SignMode == NumberSignMode::NonNegative);
}

std::string NumberSetSpec::Format(int value) const {
    // `Digits::Format` takes an unsigned number, so a negative value has to be written here.
    if (!IsFinite() || value < 0) return std::to_string(value);
    return Digits::Format(value, ComponentPackRadix(), ElementWidth());
}

std::optional<int> NumberSetSpec::TryParse(std::string_view text) const {
    // Only a cyclic group with decimal digits takes leading zeros, such as "07" over "Z8".
    // Elsewhere the text must have the exact width: "2" is no element of "Z3+Z4", but "02" is.
    const bool anyLength = !IsFinite() || (Kind == NumberSetKind::Cyclic && !RequiresHexDigits());
    if (!anyLength && std::cmp_not_equal(text.size(), ElementWidth())) return std::nullopt;
    const std::optional<int> value = IsFinite() ? Digits::Parse(text, ComponentPackRadix()) : ParseInt(text);
    return value && IsElement(*value) ? value : std::nullopt;
}

bool NumberSetSpec::IsDigitAllowed(char character) const {
    if (Kind == NumberSetKind::Permutation && character == '0') return false;
    return Digits::Value(character, DigitLimit(*this)).has_value();
}

std::string NumberSetSpec::SanitizeTyping(std::string_view text) const {
    if (!IsFinite()) return std::string(text);
    std::string digits = Digits::Keep(text, kHexadecimal);
    // Digits are filtered one at a time, without regard to position or repetition: "111" passes
    // for "P3" and counts as complete, yet does not parse.
    std::erase_if(digits, [this](char digit) { return !IsDigitAllowed(digit); });
    return digits.substr(0, ElementWidth());
}

bool NumberSetSpec::IsTypingComplete(std::string_view text) const {
    return IsFinite() && std::cmp_equal(SanitizeTyping(text).size(), ElementWidth());
}

std::optional<int> NumberSetSpec::Add(int a, int b) const {
    if (Kind == NumberSetKind::Permutation) return ComposePerm(*this, a, b);
    if (IsFinite()) return Componentwise(*this, a, b, [](int x, int y, int modulus) { return (x + y) % modulus; });
    if (!IsIntegerAddend(*this, a) || !IsIntegerAddend(*this, b)) return std::nullopt;
    return IntegerResult(*this, int64_t{a} + b);
}

std::optional<int> NumberSetSpec::Neg(int a) const {
    if (Kind == NumberSetKind::Permutation) return InvertPerm(*this, a);
    if (IsFinite()) return RightSubtract(0, a);
    return IsElement(a) && std::in_range<int>(-int64_t{a}) ? std::optional(-a) : std::nullopt;
}

std::optional<int> NumberSetSpec::RightSubtract(int c, int b) const {
    if (Kind == NumberSetKind::Permutation) {
        const std::optional<int> inverse = InvertPerm(*this, b);
        // The inverse goes on the right, as x + b = c gives x = c + (-b). In "P3", c = 132 and b =
        // 213 give 312.
        return inverse ? Add(c, *inverse) : std::nullopt;
    }
    if (!IsFinite()) return IntegerDifference(*this, c, b);
    // Adding the modulus keeps the dividend from being negative, since % takes its sign: modulo 5,
    // 1 - 3 gives -2 + 5 = 3.
    return Componentwise(*this, c, b, [](int x, int y, int modulus) { return (x - y + modulus) % modulus; });
}

std::optional<int> NumberSetSpec::LeftSubtract(int c, int a) const {
    if (IsAbelian()) return RightSubtract(c, a);
    const std::optional<int> inverse = InvertPerm(*this, a);
    // Here the inverse goes on the left: c = 132 and a = 213 give 231, not the 312 of
    // `RightSubtract`.
    return inverse ? Add(*inverse, c) : std::nullopt;
}

std::optional<int> NumberSetSpec::Multiply(int a, int b) const {
    if (!AllowsMultiply()) return std::nullopt;
    if (IsFinite()) return Componentwise(*this, a, b, [](int x, int y, int modulus) { return x * y % modulus; });
    // Unlike `Add`, this takes no 0 over "N".
    if (!IsElement(a) || !IsElement(b)) return std::nullopt;
    return IntegerResult(*this, int64_t{a} * b);
}

std::optional<int> NumberSetSpec::UniqueQuotient(int product, int factor) const {
    if (!AllowsMultiply()) return std::nullopt;
    if (IsFinite()) return Componentwise(*this, product, factor, UniqueCyclicQuotient);
    // The test for 0 must precede the remainder. The 64-bit operands matter for the lowest int
    // divided by -1, whose quotient `IntegerResult` then refuses.
    if (!IsElement(product) || !IsElement(factor) || factor == 0 || int64_t{product} % factor != 0) return std::nullopt;
    return IntegerResult(*this, int64_t{product} / factor);
}

int NumberSetSpec::SampleRandom(Random& random) const {
    if (!IsFinite()) throw std::logic_error("SampleRandom is only for finite number sets.");
    Components components{1, 2, 3, 4, 5};
    for (size_t i = 0; i < Moduli.size(); ++i) components[i] = random.Range(0, Moduli[i]);
    // A shuffle of the first `PermDegree` images, each step fixing position i. For the other
    // finite sets the degree is 0 and the loop does not run.
    for (int i = PermDegree - 1; i >= 1; --i) std::swap(components[i], components[random.Range(0, i + 1)]);
    return Pack(*this, components);
}

namespace NumberSet {

std::optional<NumberSetSpec> TryParse(std::string_view code) {
    const std::string upper = ToUpper(Trim(code));
    if (upper == "Z") return Integers(upper, NumberSignMode::AllIntegers);
    if (upper == "N") return Integers(upper, NumberSignMode::PositiveOnly);
    // "N+0" is matched whole, before the cyclic parser would split it at the plus and refuse it.
    if (upper == "N+0") return Integers(upper, NumberSignMode::NonNegative);
    return upper.starts_with('P') ? ParsePermutationGroup(upper) : ParseCyclicGroups(upper);
}

std::string NormalizeCode(std::string_view code) {
    if (IsBlank(code)) return "Z";
    const std::optional<NumberSetSpec> set = TryParse(code);
    return set ? set->Code : ToUpper(Trim(code));
}

std::string SanitizeCodeForLogic(std::string_view code, GameLogicKind kind) {
    const std::optional<NumberSetSpec> set = TryParse(code);
    // A blank code does not parse either and so ends as "Z".
    const bool playable = set && (set->AllowsMultiply() || !GameLogicKindInfo::DiagonalProduct(kind));
    return playable ? set->Code : "Z";
}

}  // namespace NumberSet
}  // namespace vintaro
