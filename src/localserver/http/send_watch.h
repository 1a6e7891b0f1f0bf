// Closes the connections whose client has taken nothing of its answer for the idle time. The library's own time-out
// counts what it hands the kernel, and the kernel's send buffer, megabytes on a fast link, may take nothing more for
// longer than that while the client reads steadily; so once an answer is queued, idle means what the client has
// acknowledged, as the kernel counts it, has not grown.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "localserver/http/connection_watch.h"

namespace vintaro::localserver {

class LimitLog;

/// One connection whose answer is on its way.
struct SendWatchEntry {
    int socket = -1;
    std::string clientKey;
    std::uint64_t acknowledged = 0;
    std::chrono::steady_clock::time_point progressed;
};

/// Safe across threads.
class SendWatch final : public ConnectionWatch<SendWatchEntry> {
public:
    using Entry = SendWatchEntry;

    SendWatch(std::chrono::seconds idle, LimitLog* limitLog);
    ~SendWatch() { Stop(); }

    /// Once the answer of the connection on `socket` is queued.
    Entry* Add(int socket, std::string clientKey);

private:
    void Look(Clock::time_point now) override;

    const Clock::duration idle_;
    LimitLog* const limitLog_;
};

}  // namespace vintaro::localserver
