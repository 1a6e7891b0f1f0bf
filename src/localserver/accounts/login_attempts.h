// Bars an address from an account after a run of failed attempts at its password from there, or a run of successes,
// and from every account after many failures from there, so that passwords cannot be guessed at speed and no one
// address can keep the server hashing. A device that the account knows is counted by itself in place of its address.
// Logins, password changes and resets all go through it.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.h"

namespace vintaro::localserver {

class LimitLog;

/// Safe across threads. What no longer counts is forgotten, so that it holds no more than the failures of the last
/// minutes.
class LoginAttempts {
public:
    /// Of one address on one account.
    static constexpr std::size_t kMaxFailures = 10;
    /// Of one address on any accounts, known or not: what it may make the server hash in vain.
    static constexpr std::size_t kMaxAddressFailures = 50;
    /// Of one address on one account, far more than a player signs in: what knowing a password lets it hash.
    static constexpr std::size_t kMaxSuccesses = 30;
    /// The span in which failures count, and the time for which `kMaxFailures` of them bar the address.
    static constexpr UnixMs kWindow = 10 * kMsPerMinute;

    /// An admitted attempt. It counts against its account and address until it is settled: it then counts as failed,
    /// as forgiven, or, left unsettled (when its hash could not be computed, say), as none.
    class Attempt {
    public:
        Attempt(Attempt&& other) noexcept;
        Attempt& operator=(Attempt&&) = delete;
        ~Attempt();

        /// The password or code was wrong.
        void Failed();
        /// The address starts afresh on that account, and on no other; its failures on others still count.
        void Succeeded();

    private:
        friend class LoginAttempts;
        Attempt(LoginAttempts& owner, std::string subject, std::string counted, std::string client, UnixMs now);

        LoginAttempts* owner_;
        std::string subject_;
        /// What the attempts on the subject are counted by: the client, or a known device.
        std::string counted_;
        std::string client_;
        UnixMs now_;
    };

    explicit LoginAttempts(LimitLog* limitLog = nullptr) : limitLog_(limitLog) {}

    /// An attempt on `subject` (an account, or a login that names none) from the client at `address`, admitted
    /// before the password is checked, so that a burst of simultaneous guesses stays within the limits. Nothing, and a
    /// note of which limit, while the address is barred from `subject` or has failed too often of late.
    ///
    /// With the key of a `device` that `subject` knows, the device takes the address's place on `subject`: it is
    /// barred by its own failures and successes there, never by those of others from its address, nor by the
    /// address's failures in all. Its failures still count towards the address's.
    std::optional<Attempt> TryAdmit(std::string_view subject, std::string_view address, UnixMs now,
                                    std::string_view device = {});
    /// The same, refusing with 429 in place of nothing.
    Attempt Admit(std::string_view subject, std::string_view address, UnixMs now, std::string_view device = {});

private:
    struct Tally {
        std::vector<UnixMs> failures;
        std::vector<UnixMs> successes;
        /// Admitted and not yet settled.
        std::size_t pending = 0;
        UnixMs barredUntil = 0;

        void ForgetBefore(UnixMs now);
        bool Idle(UnixMs now) const;
    };
    using Key = std::pair<std::string, std::string>;
    enum class Outcome { None, Failed, Succeeded };

    void Settle(const Attempt& attempt, Outcome outcome);
    void ForgetOld(UnixMs now);

    LimitLog* limitLog_;
    std::mutex mutex_;
    /// By subject and client, or subject and known device.
    std::map<Key, Tally> pairs_;
    /// By client; never barred, but full while it holds `kMaxAddressFailures`.
    std::map<std::string, Tally, std::less<>> clients_;
    /// When the maps have grown to this size, they are swept.
    std::size_t sweepAt_ = 0;
};

}  // namespace vintaro::localserver
