// Finds the text for the player in an error answer. It scans rather than parses, so a damaged body may still give one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::ApiErrorDetailParser {

// What the two validation errors of a registration are turned into.
inline constexpr std::string_view PasswordTooShortMessage = "Password must be at least 8 characters.";
inline constexpr std::string_view UsernameTooShortMessage = "Username must be at least 3 characters.";

/// The first usable entry of a validation array under "detail", else the string under "detail".
std::optional<std::string> Parse(std::string_view body);

}  // namespace vintaro::ApiErrorDetailParser
