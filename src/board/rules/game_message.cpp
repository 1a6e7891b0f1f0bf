/*
 * Compares a message, trimmed and in any case, with two fixed prompts and two localized ones; a
 * blank text or a match yields nothing to store, and other texts go through `Clamp`.
 */
#include "board/rules/game_message.h"

#include "base/text.h"
#include "board/rules/game.h"
#include "localization/hex_localization.h"

namespace vintaro::GameMessage {
namespace {

bool MatchesLocalizedPlaceholder(std::string_view trimmed, std::string_view key) {
    return EqualsIgnoreCase(trimmed, Trim(HexLocalization::Get(key)));
}

}  // namespace

bool IsUnsetOrPlaceholder(std::string_view value) {
    const std::string trimmed = Trim(value);
    return trimmed.empty() || EqualsIgnoreCase(trimmed, "<game message>") ||
           EqualsIgnoreCase(trimmed, "<list message>") || MatchesLocalizedPlaceholder(trimmed, GamePlaceholderKey) ||
           MatchesLocalizedPlaceholder(trimmed, ListPlaceholderKey);
}

std::optional<std::string> ClampIgnoringPlaceholder(std::string_view value) {
    if (IsUnsetOrPlaceholder(value)) return std::nullopt;
    // Gets the untrimmed text, since trimming above serves the comparison only.
    return Clamp(value);
}

}  // namespace vintaro::GameMessage
