/*
 * Reads, writes and filters cell text by handing each call either to the number set or to the
 * notation. The choice is the same throughout: a finite set handles its own text, an infinite one
 * leaves it to the representation.
 */
#include "board/numbers/number_system.h"

#include <utility>

namespace vintaro {

NumberSystem::NumberSystem(NumberSetSpec set, const NumberRepresentation::Spec& representation) : set_(std::move(set)) {
    // For a finite set the pointer keeps its decimal default. The spec is held by address, so it
    // must outlive this object, and equality compares that address.
    if (!set_.IsFinite()) representation_ = &representation;
}

NumberSystem NumberSystem::FromCodes(GameLogicKind kind, std::string_view setCode,
                                     std::string_view representationCode) {
    const NumberRepresentation::Spec* representation = NumberRepresentation::TryGet(representationCode);
    // The set code is fitted to the kind before it is parsed, so what gets parsed may differ from
    // `setCode`.
    return {NumberSet::TryParse(NumberSet::SanitizeCodeForLogic(setCode, kind)).value_or(NumberSetSpec{}),
            representation ? *representation : NumberRepresentation::Decimal()};
}

std::string NumberSystem::Format(int value) const {
    return set_.IsFinite() ? set_.Format(value) : representation_->Format(value);
}

std::optional<int> NumberSystem::TryParse(std::string_view text) const {
    return set_.IsFinite() ? set_.TryParse(text) : representation_->TryParse(text);
}

bool NumberSystem::IsDigitAllowed(char character) const {
    return set_.IsFinite() ? set_.IsDigitAllowed(character) : representation_->IsDigitAllowed(character);
}

std::string NumberSystem::SanitizeTyping(std::string_view text) const {
    return set_.IsFinite() ? set_.SanitizeTyping(text) : representation_->SanitizeTyping(text, AllowsMinusKey());
}

std::string NumberSystem::CommitTyping(std::string_view text) const {
    return set_.IsFinite() ? set_.CommitTyping(text) : representation_->CommitTyping(text, AllowsMinusKey());
}

}  // namespace vintaro
