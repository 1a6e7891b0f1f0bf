// Tournament invites as links, shared by the tournament dialogs and the launch links.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::TournamentFormat {

/// The address with "t=" and the escaped code added to its query; unchanged for an empty code.
std::string BuildInviteUrl(std::string_view baseAddress, std::string_view inviteCode);

/// The normalized, non-empty code in the first "t" of a link or of a bare query.
std::optional<std::string> TryParseInviteCode(std::string_view text);

/// Only the letters and digits, in their own case.
std::string NormalizeInviteCode(std::string_view raw);

}  // namespace vintaro::TournamentFormat
