// Number-set codes as the game record, the settings and the player see them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "board/numbers/number_set.h"

namespace vintaro::AllowedNumbers {

/// The integer sets.
inline constexpr std::array<std::string_view, 3> AllCodes{"Z", "N", "N+0"};

/// The canonical code; nothing for a blank or unknown one.
std::optional<std::string> TryGet(std::string_view code);
using NumberSet::NormalizeCode;

/// True for a blank code too.
bool IsAllIntegersCode(std::string_view code);
bool IsFiniteGroupCode(std::string_view code);

/// The text key of an integer set's name.
std::optional<std::string> DisplayNameKey(std::string_view code);
/// The name of a set in the player's language. An unknown code comes back unchanged.
std::string FormatDisplayName(std::string_view code);

/// `NonNegative` for finite sets and unknown codes.
NumberSignMode ToNumberSignMode(std::string_view code);
std::string FromNumberSignMode(NumberSignMode mode);

}  // namespace vintaro::AllowedNumbers
