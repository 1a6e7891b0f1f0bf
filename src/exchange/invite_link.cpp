/*
 * Puts an invite code into an address as the query value "t", and reads it back reduced to its
 * letters and digits.
 */
#include "exchange/invite_link.h"

#include <fmt/core.h>

#include "base/bytes.h"
#include "base/text.h"
#include "exchange/game_share_codec.h"

namespace vintaro::TournamentFormat {

std::string BuildInviteUrl(std::string_view baseAddress, std::string_view inviteCode) {
    if (inviteCode.empty()) return std::string(baseAddress);
    const char separator = Contains(baseAddress, "?") ? '&' : '?';
    return fmt::format("{}{}t={}", baseAddress, separator, EscapeUriComponent(inviteCode));
}

std::optional<std::string> TryParseInviteCode(std::string_view text) {
    if (const size_t mark = text.find('?'); mark != std::string_view::npos) text.remove_prefix(mark + 1);
    // ParseQueryParam does not remove a fragment, so it is cut off here. Text without a "?" is
    // read as a bare query.
    const std::string_view query = text.substr(0, text.find('#'));
    // A missing "t" and one made only of punctuation both end as an empty code, while "ab-12"
    // gives "ab12".
    std::string code = NormalizeInviteCode(GameShareCodec::ParseQueryParam(query, "t").value_or(""));
    if (code.empty()) return std::nullopt;
    return code;
}

std::string NormalizeInviteCode(std::string_view raw) {
    std::u32string characters = DecodeUtf8(raw);
    std::erase_if(characters, [](char32_t character) { return !IsLetterOrDigit(character); });
    return EncodeUtf8(characters);
}

}  // namespace vintaro::TournamentFormat
