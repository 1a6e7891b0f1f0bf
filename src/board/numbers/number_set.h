// The number sets that a puzzle is played over, and their arithmetic.
//
// Every element is one integer: a cyclic element is 0 ... n-1; a direct-sum element has its components as digits
// (base 10, or base 16 when a modulus exceeds 10); a permutation is the decimal number of its images (231).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/rules/game_kind.h"

namespace vintaro {

class Random;

enum class NumberSetKind { Integers = 0, Cyclic = 1, Permutation = 2, DirectSum = 3 };

/// The integer sets "Z", "N+0" and "N". Every finite set counts as `NonNegative`.
enum class NumberSignMode { AllIntegers = 0, NonNegative = 1, PositiveOnly = 2 };

/// One parsed set; "Z" when default-constructed. An operation gives no value for an operand outside the set, an
/// overflow, a result outside the set or a quotient that is missing or ambiguous.
struct NumberSetSpec {
    std::string Code = "Z";
    NumberSetKind Kind = NumberSetKind::Integers;
    /// One for a cyclic group, two or three for a direct sum.
    std::vector<int> Moduli;
    int PermDegree = 0;
    NumberSignMode SignMode = NumberSignMode::AllIntegers;

    bool IsFinite() const { return Kind != NumberSetKind::Integers; }
    bool IsAbelian() const { return Kind != NumberSetKind::Permutation; }
    bool AllowsMultiply() const { return IsAbelian(); }
    bool AllowsMinus() const { return SignMode == NumberSignMode::AllIntegers; }
    bool RequiresHexDigits() const;
    bool RequiresHexChoiceField() const { return RequiresHexDigits(); }
    /// The base in which the elements of a finite set are packed and written.
    int ComponentPackRadix() const { return RequiresHexDigits() ? 16 : 10; }
    /// Characters in the text of an element; 0 for integers.
    int ElementWidth() const;
    int IdentityElement() const;

    bool IsElement(int value) const;
    /// Integers come out in decimal; `NumberSystem` writes them in a game's representation.
    std::string Format(int value) const;
    std::optional<int> TryParse(std::string_view text) const;

    bool IsDigitAllowed(char character) const;
    /// For a finite set: the allowed digits, up to the width of an element.
    std::string SanitizeTyping(std::string_view text) const;
    bool IsTypingComplete(std::string_view text) const;
    std::string CommitTyping(std::string_view text) const { return SanitizeTyping(text); }

    /// For permutations the composition that applies `b` first.
    std::optional<int> Add(int a, int b) const;
    std::optional<int> Neg(int a) const;
    /// The x with x + b = c.
    std::optional<int> RightSubtract(int c, int b) const;
    /// The x with a + x = c.
    std::optional<int> LeftSubtract(int c, int a) const;
    std::optional<int> Multiply(int a, int b) const;
    std::optional<int> UniqueQuotient(int product, int factor) const;
    bool ProductHolds(int a, int b, int c) const { return Multiply(a, b) == c; }

    /// A uniformly drawn element. Throws `std::logic_error` for an integer set.
    int SampleRandom(Random& random) const;

    friend bool operator==(const NumberSetSpec&, const NumberSetSpec&) = default;
};

namespace NumberSet {

/// "Z", "N", "N+0", "Z2" to "Z16", "P3" to "P5", or two or three cyclic groups joined by "+"; trimmed, in any case.
std::optional<NumberSetSpec> TryParse(std::string_view code);

/// The canonical code: "Z" for a blank one, an unknown one trimmed and in upper case.
std::string NormalizeCode(std::string_view code);

/// The canonical code, or "Z" when it is unknown or the kind cannot be played over it (permutations do not multiply).
std::string SanitizeCodeForLogic(std::string_view code, GameLogicKind kind);

}  // namespace NumberSet
}  // namespace vintaro
