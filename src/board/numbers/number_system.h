// The numbers of one game: its number set together with the notation of its values. The play field holds the one in
// force; cells, the key pad and the bars ask it how to read, write and filter text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/numbers/number_representation.h"
#include "board/numbers/number_set.h"

namespace vintaro {

class NumberSystem {
public:
    /// All integers, in decimal.
    NumberSystem() = default;
    /// A finite set writes its elements itself, so its representation is always decimal.
    NumberSystem(NumberSetSpec set, const NumberRepresentation::Spec& representation);

    /// Falls back to "Z" for a set that is unknown or does not suit the kind, and to decimal for an unknown notation.
    static NumberSystem FromCodes(GameLogicKind kind, std::string_view setCode, std::string_view representationCode);

    const NumberSetSpec& Set() const { return set_; }
    const NumberRepresentation::Spec& Representation() const { return *representation_; }
    NumberSignMode SignMode() const { return set_.SignMode; }

    /// An element of the set that the representation can show.
    bool IsAllowedCellValue(int value) const { return representation_->IsInRange(value) && set_.IsElement(value); }
    /// Throws `std::out_of_range` for a value that cannot be written.
    std::string Format(int value) const;
    /// Integers are read whatever their sign; whether the set has them is `IsAllowedCellValue`'s question.
    std::optional<int> TryParse(std::string_view text) const;

    bool AllowsComplementRepresentations() const { return set_.AllowsMinus(); }
    bool AllowsNegativeInput() const { return set_.AllowsMinus(); }
    /// Complement forms write negative values without a sign.
    bool AllowsMinusKey() const { return AllowsNegativeInput() && representation_->UsesMinus(); }
    bool UsesChoiceFieldBase16() const { return representation_->UsesChoiceFieldBase16() || set_.RequiresHexDigits(); }
    bool IsDigitAllowed(char character) const;
    /// The filter applied after every key, and what remains when typing is confirmed.
    std::string SanitizeTyping(std::string_view text) const;
    std::string CommitTyping(std::string_view text) const;

    friend bool operator==(const NumberSystem&, const NumberSystem&) = default;

private:
    NumberSetSpec set_;
    const NumberRepresentation::Spec* representation_ = &NumberRepresentation::Decimal();
};

}  // namespace vintaro
