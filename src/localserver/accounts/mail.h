// The codes that are mailed to an account. Mail is never sent: each becomes a text file in the outbox folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "localserver/players/players.h"

namespace vintaro::localserver {

enum class CodePurpose { VerifyEmail, ResetPassword };

inline constexpr std::string_view kResetPagePath = "/vintaro/reset-password";

std::string OutboxOf(const Site& site);

/// The new code replaces the account's earlier one of that purpose.
void MailCode(const Call& call, PlayerId account, CodePurpose purpose, std::string_view address);
/// Uses the code up and returns its account; nothing for a wrong or expired one.
std::optional<PlayerId> RedeemCode(const Call& call, CodePurpose purpose, std::string_view code);
void RevokeCode(Database& db, PlayerId account, CodePurpose purpose);

}  // namespace vintaro::localserver
