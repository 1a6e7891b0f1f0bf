// Keeps the prompts of the two message fields from being stored as the message of a game or a list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::GameMessage {

inline constexpr std::string_view GamePlaceholderKey = "gamelist.game_message_placeholder";
inline constexpr std::string_view ListPlaceholderKey = "gamelist.list_message_placeholder";

/// Blank, or one of the prompts in any case.
bool IsUnsetOrPlaceholder(std::string_view value);
/// What to store for a typed text: nothing for a prompt, else as `Clamp`.
std::optional<std::string> ClampIgnoringPlaceholder(std::string_view value);

}  // namespace vintaro::GameMessage
