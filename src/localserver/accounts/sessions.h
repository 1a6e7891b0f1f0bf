// Logins and their tokens. An account has one live session; those of other devices count as taken over.
#pragma once

#include <cstdint>
#include <string_view>

#include "localserver/players/players.h"

namespace vintaro::localserver {

/// How long the tokens of a login last.
inline constexpr UnixMs kAccessLifetime = kMsPerHour;
inline constexpr UnixMs kRefreshLifetime = 90 * kMsPerDay;

struct Session {
    std::int64_t id = 0;
    PlayerId account = 0;
    bool takenOver = false;
};

/// These two return the token answer.
Json OpenSession(const Call& call, PlayerId account, std::string_view deviceId);
Json RefreshSession(const Call& call, std::string_view refreshToken, std::string_view deviceId);

/// Does nothing for an unknown token.
void CloseSession(Database& db, std::string_view refreshToken);

/// The live session of the request's bearer token, or 401.
Session RequireSession(const Call& call);
/// Also accepts a session that was taken over, so that its device can hand in its last changes.
Session RequireSessionForSync(const Call& call);

}  // namespace vintaro::localserver
