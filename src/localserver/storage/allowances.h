// What one client address may store where no account answers for it: so many requests and so many bytes, each
// refilled evenly over time. The routes that store for anyone share one set, which the server owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace vintaro::localserver {

struct Call;
struct Outside;

/// A burst of `requests` requests and `bytes` bytes, each refilled evenly over `refill`. The name is the limit's in
/// the log.
struct Allowance {
    std::string_view name;
    int requests = 0;
    std::int64_t bytes = 0;
    UnixMs refill = 0;
};

// The server's allowances, one for each route that stores for anyone, kept here so that each figure has one place.

/// A player shares a few links an hour, most of them a few hundred bytes; a flood from one address stores 8 MiB an
/// hour at most.
inline constexpr Allowance kNewShortLinks{"short links per address", 60, std::int64_t{8} << 20, kMsPerHour};
/// Every solve of every player behind one address, and a classroom solves a few hundred games an hour.
inline constexpr Allowance kArchiveSolves{"archive solves per address", 600, std::int64_t{16} << 20, kMsPerHour};
/// Each installation registers once; a household or a classroom behind one address has a few dozen.
inline constexpr Allowance kNewAnonymousPlayers{"anonymous players per address", 30, std::int64_t{1} << 20, kMsPerHour};
/// A player registers once or twice; a household or a classroom behind one address a few dozen times.
inline constexpr Allowance kRegistrations{"registrations per address", 20, std::int64_t{1} << 20, kMsPerHour};
/// A school in a day. Each account may fill a library and its pictures, so this bounds what one address can make the
/// server store in a day.
inline constexpr Allowance kDailyRegistrations{"registrations per address a day", 50, std::int64_t{2} << 20, kMsPerDay};

enum class Spent { Yes, TooOften, TooMuch };

/// Safe across threads. Its memory is bounded: past `kMaxEntries` pairs of allowance and address, the full ones are
/// forgotten (they are as good as new), then the longest untouched.
class AddressAllowances {
public:
    static constexpr std::size_t kMaxEntries = 65536;

    /// Takes one request and `bytes` from what `key` has left of `allowance`, or nothing when either falls short.
    Spent Spend(const Allowance& allowance, std::string_view key, std::int64_t bytes, UnixMs now);

    std::size_t Entries() const;

private:
    struct Left {
        Allowance allowance;
        double requests = 0;
        double bytes = 0;
        UnixMs at = 0;

        /// As it will be at `now`.
        Left At(UnixMs now) const;
        bool IsFull() const;
    };

    void MakeRoom(UnixMs now);

    mutable std::mutex mutex_;
    /// By allowance and address.
    std::map<std::string, Left> left_;
};

/// Spends one request and `bytes` of the allowance of the request's client, or refuses the request with 429 and
/// notes the limit in the site's log.
void SpendAllowance(const Call& call, const Allowance& allowance, std::size_t bytes);
void SpendAllowance(const Outside& call, const Allowance& allowance, std::size_t bytes);

}  // namespace vintaro::localserver
