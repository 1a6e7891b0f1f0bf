// Finds the text for the player in an error answer. It scans rather than parses, so a damaged body may still give one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::ApiErrorDetailParser {

// What the length refusals of the members that a player types are turned into, whatever limit the server's own words
// name: the game knows its limits, and a server may word them as it likes.
inline constexpr std::string_view PasswordTooShortMessage = "Password must be at least 8 characters.";
inline constexpr std::string_view UsernameTooShortMessage = "Username must be at least 3 characters.";
inline constexpr std::string_view PasswordTooLongMessage = "Password must have at most 1024 characters.";
inline constexpr std::string_view UsernameTooLongMessage = "Username must have at most 64 characters.";
inline constexpr std::string_view EmailTooLongMessage = "Email must have at most 254 characters.";
inline constexpr std::string_view EmailMissingMessage = "Email must not be empty.";
// No login and no code is longer than the server reads, so one that is can only be wrong, and is said to be.
inline constexpr std::string_view WrongLoginMessage = "Invalid login or password";
inline constexpr std::string_view WrongCodeMessage = "Invalid or expired code";

/// The first usable entry of a validation array under "detail", else the string under "detail".
std::optional<std::string> Parse(std::string_view body);

}  // namespace vintaro::ApiErrorDetailParser
