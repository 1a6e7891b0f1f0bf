/*
 * Issues, renews, checks and ends the bearer tokens of a login. The tables hold only fingerprints,
 * so a token's clear text is known just from the answer that hands it out. A new login keeps the
 * sessions of other devices but marks them as taken over, so that those devices can be refused
 * with a reason of their own. A request can be checked at its head against LiveTokens and later,
 * in a database turn, against the tables, so each function that changes sessions also calls
 * SessionsChanged to keep the two in step.
 */
#include "localserver/accounts/sessions.h"

#include "base/log.h"
#include "base/text.h"
#include "localserver/accounts/live_tokens.h"
#include "localserver/storage/secrets.h"

namespace vintaro::localserver {
namespace {

constexpr std::string_view kBearerPrefix = "Bearer ";

Refusal TakenOver() {
    return {Status::Unauthorized, "SESSION_TAKEN_OVER"};
}

Refusal NotAuthenticated() {
    return {Status::Unauthorized, "Not authenticated"};
}

Refusal InvalidToken() {
    return {Status::Unauthorized, "Invalid or expired token"};
}

Json IssueTokens(const Call& call, std::int64_t session) {
    const std::string access = NewToken();
    const std::string refresh = NewToken();
    call.db.Run("INSERT INTO token_pairs (session_id, access_hash, refresh_hash, issued_at) VALUES (?, ?, ?, ?)",
                {session, Fingerprint(access), Fingerprint(refresh), call.now});
    return Json::Object({{"access_token", access}, {"refresh_token", refresh}, {"token_type", "bearer"}});
}

}  // namespace

Json OpenSession(const Call& call, PlayerId account, std::string_view deviceId) {
    call.db.Run("DELETE FROM sessions WHERE account_id = ? AND device_id = ?", {account, deviceId});
    // Has to run before the insert below, or the new session would be marked as taken over as
    // well.
    call.db.Run("UPDATE sessions SET taken_over = 1 WHERE account_id = ?", {account});
    NoteActivity(call, account);
    SessionsChanged(call, account);
    return IssueTokens(
        call, call.db.Insert("INSERT INTO sessions (account_id, device_id) VALUES (?, ?)", {account, deviceId}));
}

Json RefreshSession(const Call& call, std::string_view refreshToken, std::string_view deviceId) {
    // Age counts from the issue of the pair, so each refresh starts a new 90 days. The token works
    // only together with the device id of its session.
    const auto pair = call.db.First(
        R"(SELECT t.id, t.session_id, s.taken_over, s.account_id FROM token_pairs t JOIN sessions s ON s.id = t.session_id
           WHERE t.refresh_hash = ? AND s.device_id = ? AND t.issued_at > ?)",
        {Fingerprint(refreshToken), deviceId, call.now - kRefreshLifetime});
    if (!pair) throw Refusal(Status::Unauthorized, "Invalid refresh token");
    if (pair->Bool("taken_over")) throw TakenOver();

    // The token that was shown stays good until its successor is used, because this answer may get lost.
    const std::int64_t session = pair->Int("session_id");
    // With pairs 7 and 8 stored, showing 8 deletes 7 and issues 9. If that answer is lost, showing
    // 8 again issues 10, and showing 10 then clears 8 and 9.
    call.db.Run("DELETE FROM token_pairs WHERE session_id = ? AND id < ?", {session, pair->Int("id")});
    SessionsChanged(call, pair->Int("account_id"));
    return IssueTokens(call, session);
}

void CloseSession(const Call& call, std::string_view refreshToken) {
    const auto session = call.db.First(
        "SELECT s.id, s.account_id FROM token_pairs t JOIN sessions s ON s.id = t.session_id WHERE t.refresh_hash = ?",
        {Fingerprint(refreshToken)});
    if (!session) return;
    // The token lookups join sessions, so every pair of this session stops matching once the row
    // is gone.
    call.db.Run("DELETE FROM sessions WHERE id = ?", {session->Int("id")});
    SessionsChanged(call, session->Int("account_id"));
}

void SessionsChanged(const Call& call, PlayerId account) {
    LiveTokens* tokens = call.site.liveTokens;
    if (tokens == nullptr) return;
    call.committed.push_back([tokens, &db = call.db, account, now = call.now] {
        try {
            tokens->Reload(db, account, now);
        } catch (const std::exception& error) {
            // Its tokens are then refused at the head until the next change reloads them, and a refresh does.
            Log::Error("Server: the tokens of an account could not be reloaded: {}", error.what());
        }
    });
}

Session RequireSessionForSync(const Call& call) {
    const std::string_view header = call.request.authorization;
    if (!StartsWithIgnoreCase(header, kBearerPrefix)) throw NotAuthenticated();

    // A taken-over session cannot refresh, so its access token counts for 90 days instead of one
    // hour: at two hours old it still passes here, while that of a live session is refused.
    const auto session = call.db.First(
        R"(SELECT s.id, s.account_id, s.taken_over FROM token_pairs t JOIN sessions s ON s.id = t.session_id
           WHERE t.access_hash = ? AND t.issued_at > iif(s.taken_over, ?, ?))",
        {Fingerprint(header.substr(kBearerPrefix.size())), call.now - kRefreshLifetime, call.now - kAccessLifetime});
    if (!session) throw InvalidToken();
    return {session->Int("id"), session->Int("account_id"), session->Bool("taken_over")};
}

std::optional<Refusal> RefusalAtHead(const LiveTokens& tokens, std::string_view authorization, UnixMs now) {
    if (!StartsWithIgnoreCase(authorization, kBearerPrefix)) return NotAuthenticated();
    if (!tokens.Accepts(Fingerprint(authorization.substr(kBearerPrefix.size())), now)) return InvalidToken();
    return std::nullopt;
}

Session RequireSession(const Call& call) {
    const Session session = RequireSessionForSync(call);
    if (session.takenOver) throw TakenOver();
    return session;
}

}  // namespace vintaro::localserver
