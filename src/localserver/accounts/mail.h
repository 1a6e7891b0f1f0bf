// The codes that are mailed to an account. Mail is never sent: each becomes a text file in the outbox folder.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "localserver/players/players.h"

namespace vintaro::localserver {

enum class CodePurpose { VerifyEmail, ResetPassword };

inline constexpr std::string_view kResetPagePath = "/vintaro/reset-password";
/// An address gets at most one mail of each kind in this time.
inline constexpr UnixMs kMailInterval = kMsPerMinute;
/// An account holds at most `kMaxLiveCodes` good codes of each kind, so that asking again and again cannot fill the
/// database, and none is dropped before it expires: past that, no more are mailed until one is used or expires. An
/// hour's rate keeps the bound out of a player's reach, and spares the address a flood of mail.
inline constexpr int kMaxLiveCodes = 60;
inline constexpr int kMaxCodesAnHour = 5;

std::string OutboxOf(const std::string& dataFolder);

/// The outbox folder. Its files are numbered from the highest found at start, so that their names sort in the order
/// of writing without the folder being read again. Safe across threads.
class Outbox {
public:
    explicit Outbox(std::string folder);

    /// Throws when the letter cannot be written. Gives the bytes of its file.
    std::size_t Send(const Letter& letter);

private:
    std::string folder_;
    std::atomic<int> lastNumber_ = 0;
};

/// Mails a new code, unless the address had a mail of that kind within `kMailInterval` or the account has had as many
/// as it may of late; the account's earlier codes stay good until they are used or expire.
void MailCode(const Call& call, PlayerId account, CodePurpose purpose, std::string_view address);
/// The account of a good code, which stays unused; nothing for a wrong or expired one.
std::optional<PlayerId> AccountOfCode(const Call& call, CodePurpose purpose, std::string_view code);
/// Uses the code up and returns its account; nothing for a wrong or expired one.
std::optional<PlayerId> RedeemCode(const Call& call, CodePurpose purpose, std::string_view code);
/// All the account's codes of that purpose.
void RevokeCode(Database& db, PlayerId account, CodePurpose purpose);

}  // namespace vintaro::localserver
