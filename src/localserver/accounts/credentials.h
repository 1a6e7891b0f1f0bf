// The rules for user names, addresses and passwords, shared by registration, the profile and the reset page.
#pragma once

#include <string>
#include <string_view>

#include "localserver/http/fields.h"
#include "localserver/players/players.h"

namespace vintaro::localserver {

inline constexpr Length kPasswordLength{8, 1024};
/// For what is only looked up or compared: a wrong length is then simply no match.
inline constexpr Length kTypedLength{0, 1024};

/// The form in which names and addresses are compared.
std::string KeyOf(std::string_view text);

/// In its normal form; refused when it holds what shows nothing, or "@" or "#" or what looks like them.
std::string ReadUsername(const Fields& body);
std::string ReadEmail(const Fields& body);

/// Refuse with 409 what an account other than `except` holds, a user name also where it only looks like the one
/// held. One that was never verified gives way after a week.
void RequireFreeUsername(const Call& call, std::string_view username, PlayerId except = 0);
void RequireFreeEmail(const Call& call, std::string_view email, PlayerId except = 0);

/// Of a new account too, once its row exists.
void SetUsername(const Call& call, PlayerId account, std::string_view username);

/// Gives every account stored without the look of its name one.
void FillNameLooks(Database& db);

/// Gives up a new address that has not been verified yet, and its code.
void DropPendingEmail(Database& db, PlayerId account);

/// Stores the hash of a new password, made outside the turn, and ends all that whoever knew the old password may have
/// left: every session but `keptSession`, the devices it made known, a pending address, and a reset that was asked for.
void SetPassword(const Call& call, PlayerId account, std::string_view passwordHash, std::int64_t keptSession = 0);

}  // namespace vintaro::localserver
