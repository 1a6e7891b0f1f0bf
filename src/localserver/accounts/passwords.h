// How the account routes hash and check passwords: at the server's cost, with a stand-in hash for unknown accounts.
// Tests give the server one of their own, which counts the hashes or fails them.
#pragma once

#include <string>
#include <string_view>

#include "localserver/storage/secrets.h"

namespace vintaro::localserver {

/// Safe across threads.
class Passwords {
public:
    explicit Passwords(PasswordCost cost) : cost_(cost), unmatchable_(UnmatchableHash(cost)) {}
    virtual ~Passwords() = default;

    /// These two throw `HashingFailure` when the hash cannot be computed.
    virtual std::string Hash(std::string_view password) const { return HashPassword(password, cost_); }
    virtual bool Matches(std::string_view password, const std::string& hash) const {
        return PasswordMatches(password, hash);
    }

    /// Of no password, at the cost of `Hash`: verified in place of an unknown account's, so that an unknown login
    /// takes as long as a known one.
    const std::string& Unmatchable() const { return unmatchable_; }

private:
    PasswordCost cost_;
    std::string unmatchable_;
};

}  // namespace vintaro::localserver
