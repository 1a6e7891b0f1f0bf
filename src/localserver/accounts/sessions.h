// Logins and their tokens. An account has one live session; those of other devices count as taken over.
#pragma once

#include <cstdint>
#include <optional>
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
void CloseSession(const Call& call, std::string_view refreshToken);
/// Has the tokens that the network thread checks follow the account's sessions once the turn is committed; for every
/// change to them that the functions above do not make themselves.
void SessionsChanged(const Call& call, PlayerId account);

/// The live session of the request's bearer token, or 401.
Session RequireSession(const Call& call);
/// Also accepts a session that was taken over, so that its device can hand in its last changes.
Session RequireSessionForSync(const Call& call);

class LiveTokens;
/// For the head of a request that needs an account, on the network thread: the 401 that `RequireSessionForSync` would
/// give for its Authorization header, or none. A session that was taken over passes, and hears of it from its route.
std::optional<Refusal> RefusalAtHead(const LiveTokens& tokens, std::string_view authorization, UnixMs now);

}  // namespace vintaro::localserver
