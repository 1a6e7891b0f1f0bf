// Bars an address from an account after a run of failed logins from it, so that passwords cannot be guessed at speed.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.h"

namespace vintaro::localserver {

/// Safe across threads. What no longer counts is forgotten, so that it holds no more than the failures of the last
/// minutes.
class LoginAttempts {
public:
    static constexpr std::size_t kMaxFailures = 10;
    /// Both the span in which the failures count and the time for which they bar the address.
    static constexpr UnixMs kWindow = 10 * kMsPerMinute;

    /// Counts an attempt on `account` from `address` as failed, until it is forgiven; false, counting nothing, while
    /// the address is barred from the account. Admitting the attempt before the password is checked keeps a burst of
    /// simultaneous guesses within the limit.
    bool Admit(std::string_view account, std::string_view address, UnixMs now);
    /// For an attempt that succeeded: the address starts afresh on that account, and on no other.
    void Forgive(std::string_view account, std::string_view address);

private:
    struct Record {
        /// Oldest first, fewer than `kMaxFailures`.
        std::vector<UnixMs> failures;
        UnixMs barredUntil = 0;
    };
    using Key = std::pair<std::string, std::string>;

    void ForgetOld(UnixMs now);

    std::mutex mutex_;
    std::map<Key, Record> records_;
    /// When the map has grown to this size, it is swept.
    std::size_t sweepAt_ = 0;
};

}  // namespace vintaro::localserver
