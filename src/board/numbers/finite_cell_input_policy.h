// How typing into a cell differs in a finite set, where every element has a fixed number of digits.
#pragma once

#include <string_view>

#include "board/numbers/number_set.h"

namespace vintaro::FiniteCellInputPolicy {

/// A pause confirms nothing: the last digit of an element does.
inline bool SkipIdleAutoConfirm(const NumberSetSpec& set) {
    return set.IsFinite();
}

inline bool ShouldAutoConfirmAfterTyping(const NumberSetSpec& set, std::string_view cellText) {
    return set.IsTypingComplete(cellText);
}

/// Leaving a half-typed element drops the typing.
inline bool ShouldCancelIncompleteLeave(const NumberSetSpec& set, std::string_view cellText) {
    return set.IsFinite() && !set.SanitizeTyping(cellText).empty() && !set.IsTypingComplete(cellText);
}

inline bool ShouldMarkErrorOnCommit(const NumberSetSpec& set, std::string_view committedText) {
    return set.IsFinite() && !committedText.empty() && !set.TryParse(committedText);
}

}  // namespace vintaro::FiniteCellInputPolicy
