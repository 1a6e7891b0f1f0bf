// The log lines of the server's limits: each refusal or cut names the limit and the client's address, at most once a
// minute for each pair, so that an attack shows in the log without flooding it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace vintaro::localserver {

/// Safe across threads. The server owns one; its listener and its routes write to it.
class LimitLog {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kQuietTime = std::chrono::minutes(1);
    /// Past this many pairs, those quiet for longer than the quiet time are forgotten, so that a flood of addresses
    /// cannot grow its memory without bound.
    static constexpr std::size_t kSweepAt = 4096;

    explicit LimitLog(std::function<Clock::time_point()> now = Clock::now) : now_(std::move(now)) {}

    /// That `limit` refused or cut a request of the client at `address`, which is named and counted by its `LimitKey`;
    /// logged unless the same pair was logged less than `kQuietTime` ago. `limit` is a short fixed name, such as
    /// "connections per address".
    void Note(std::string_view limit, std::string_view address);
    /// The same for a limit of the whole server, such as its disk, which refuses every client alike: logged once a
    /// quiet time however many clients it refuses.
    void NoteForAll(std::string_view limit);

    /// Pairs of limit and client remembered.
    std::size_t Entries() const;

private:
    /// Whether the pair was not logged for the quiet time; if so, it counts as logged now.
    bool Due(std::string_view limit, std::string client);

    std::function<Clock::time_point()> now_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Clock::time_point, std::less<>> lastLogged_;
};

}  // namespace vintaro::localserver
