// The devices that have logged in to an account, each known by a token of the server's own that its latest login gave
// it and that it sends with the next. Logins count such a device by itself, so that other clients behind its address
// (a school, a carrier's NAT) cannot bar it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "localserver/http/fields.h"
#include "localserver/players/players.h"

namespace vintaro::localserver {

/// Longer than a token, so that a wrong one is simply unknown.
inline constexpr Length kDeviceTokenLength{0, 1024};

/// The device of `account` that `token` names, by an id that lasts from one of its logins to the next; nothing for a
/// token that the account did not give, or gave too long ago. The token is compared as a digest, in constant time.
std::optional<std::int64_t> FindKnownDevice(Database& db, PlayerId account, std::string_view token, UnixMs now);

/// A new token for a device that has just logged in, which replaces the one of `device` when it is known, and
/// otherwise makes it known.
std::string RenewDeviceToken(const Call& call, PlayerId account, std::optional<std::int64_t> device);

/// Such as when the password changes: each device then logs in as a new one.
void ForgetDevices(Database& db, PlayerId account);

}  // namespace vintaro::localserver
