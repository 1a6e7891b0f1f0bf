/*
 * Keeps token digests in memory in two maps under one mutex: one finds a token by digest, the
 * other lists an account's digests so that Reload can replace them. LoadAll and Reload fill both
 * through Add, and Accepts reads the first.
 */
#include "localserver/accounts/live_tokens.h"

#include <algorithm>

#include "localserver/accounts/sessions.h"

namespace vintaro::localserver {
namespace {

constexpr const char* kTokensSql =
    R"(SELECT t.access_hash, t.issued_at, s.taken_over, s.account_id FROM token_pairs t
       JOIN sessions s ON s.id = t.session_id)";

/// How long a token can be shown after it was issued, as the sync of a session that was taken over accepts it longest.
bool Accepted(UnixMs issuedAt, bool takenOver, UnixMs now) {
    // The comparison is strict: a token issued exactly one lifetime ago is refused.
    return issuedAt > now - (takenOver ? kRefreshLifetime : kAccessLifetime);
}

}  // namespace

void LiveTokens::LoadAll(Database& db, UnixMs now) {
    const std::vector<Row> rows =
        db.Query((std::string(kTokensSql) + " WHERE t.issued_at > ?").c_str(), {now - kRefreshLifetime});
    // Locked only after the query, so that Accepts does not wait for the database.
    const std::lock_guard lock(mutex_);
    byDigest_.clear();
    digestsOf_.clear();
    Add(rows, now);
}

void LiveTokens::Reload(Database& db, PlayerId account, UnixMs now) {
    const std::vector<Row> rows = db.Query((std::string(kTokensSql) + " WHERE s.account_id = ?").c_str(), {account});
    const std::lock_guard lock(mutex_);
    if (const auto held = digestsOf_.find(account); held != digestsOf_.end()) {
        for (const std::string& digest : held->second) byDigest_.erase(digest);
        digestsOf_.erase(held);
    }
    Add(rows, now);
}

// The caller holds mutex_. Tokens are kept for the longest lifetime whether taken over or not, so
// Accepts must still judge each by its own flag.
void LiveTokens::Add(const std::vector<Row>& rows, UnixMs now) {
    for (const Row& row : rows) {
        const Token token{row.Int("account_id"), row.Int("issued_at"), row.Bool("taken_over")};
        // One that can no longer be shown never can again.
        if (!Accepted(token.issuedAt, true, now)) continue;
        const std::string& digest = row.Text("access_hash");
        // A digest already held gets the new token but is not listed a second time.
        if (!byDigest_.insert_or_assign(digest, token).second) continue;
        digestsOf_[token.account].push_back(digest);
    }
}

bool LiveTokens::Accepts(const std::string& digest, UnixMs now) const {
    const std::lock_guard lock(mutex_);
    const auto token = byDigest_.find(digest);
    return token != byDigest_.end() && Accepted(token->second.issuedAt, token->second.takenOver, now);
}

}  // namespace vintaro::localserver
