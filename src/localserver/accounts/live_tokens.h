// The access tokens that can still open an account's requests, by their digest, held in memory beside the database so
// that the network thread can refuse a request that shows none at its head, before its body is read, without waiting
// for the database's turn or the disk. The account code reloads an account's tokens whenever a turn that issues or
// ends them is committed; the database stays the judge of every request that is carried out.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localserver/players/players.h"

namespace vintaro::localserver {

/// Safe across threads.
class LiveTokens {
public:
    /// Every account's tokens that may still be shown at `now`, as the server starts.
    void LoadAll(Database& db, UnixMs now);
    /// Replaces what is held of the account's tokens with what the database holds; within the turn.
    void Reload(Database& db, PlayerId account, UnixMs now);
    /// Whether the token whose digest this is opens the account's sync at `now`, as the database would judge it.
    bool Accepts(const std::string& digest, UnixMs now) const;

private:
    struct Token {
        PlayerId account = 0;
        UnixMs issuedAt = 0;
        bool takenOver = false;
    };

    /// Of the rows "access_hash, issued_at, taken_over, account_id".
    void Add(const std::vector<Row>& rows, UnixMs now);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Token> byDigest_;
    std::unordered_map<PlayerId, std::vector<std::string>> digestsOf_;
};

}  // namespace vintaro::localserver
