// The twelve notations in which integers are typed and shown: plain bases with a minus sign, and fixed-width
// two's-complement forms such as "16C2".
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vintaro::NumberRepresentation {

inline constexpr std::string_view CodeDecimal = "10";
inline constexpr int MaxTotalCharsIncludingMinus = 6;

/// In the order of menus and of the stored preference.
inline constexpr std::array<std::string_view, 12> AllCodes{"10",  "2",    "2C6", "4",  "4C4",  "8",
                                                           "8C4", "8C3S", "8C2", "16", "16C4", "16C2"};

/// One representation. The twelve instances live as long as the program.
struct Spec {
    std::string_view Code;
    int Radix;
    /// Both 0 for a plain form.
    int ComplementDigits;
    int BitWidth;
    int MinValue;
    int MaxValue;

    bool IsComplement() const { return ComplementDigits > 0; }
    bool UsesMinus() const { return !IsComplement(); }
    bool UsesChoiceFieldBase16() const { return Radix == 16; }
    int MaxCharCount() const { return IsComplement() ? ComplementDigits : MaxTotalCharsIncludingMinus; }
    bool IsInRange(int value) const { return value >= MinValue && value <= MaxValue; }
    bool IsDigitAllowed(char character) const;

    /// Throws `std::out_of_range` for a value that the representation cannot show.
    std::string Format(int value) const;
    std::optional<int> TryParse(std::string_view text) const;

    /// The filter applied after every key. A minus toggles the sign; of too many plain digits the newest stay.
    std::string SanitizeTyping(std::string_view text, bool allowMinusKey) const;
    /// What remains when typing is confirmed. A complement text that does not parse ("777" in "8C3S") survives.
    std::string CommitTyping(std::string_view text, bool allowMinusKey) const;
};

const Spec& Decimal();

/// Codes are matched trimmed and in any case. Null for a blank or unknown code.
const Spec* TryGet(std::string_view code);
/// A blank code is decimal; an unknown one throws `std::invalid_argument`.
const Spec& Get(std::string_view code);

/// The canonical code: "10" for a blank one, an unknown one trimmed and in upper case.
std::string NormalizeCode(std::string_view code);
bool IsDecimalCode(std::string_view code);
/// The plain form of the same base ("16C4" gives "16"); "10" for an unknown code.
std::string ToStandardRadixCode(std::string_view code);

/// The codes that can show all `values`, in menu order. `alwaysIncludeCode` is listed whatever the values.
std::vector<std::string> GetCodesCompatibleWith(std::span<const int> values, std::string_view alwaysIncludeCode,
                                                bool excludeComplements);

}  // namespace vintaro::NumberRepresentation
