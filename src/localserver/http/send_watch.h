// Closes the connections whose client has taken nothing of its answer for the idle time. The library's own time-out
// counts what it hands the kernel, and the kernel's send buffer, megabytes on a fast link, may take nothing more for
// longer than that while the client reads steadily; so once an answer is queued, idle means what the client has
// acknowledged, as the kernel counts it, has not grown.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

namespace vintaro::localserver {

class LimitLog;

/// Safe across threads.
class SendWatch {
public:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        int socket = -1;
        std::string clientKey;
        std::uint64_t acknowledged = 0;
        Clock::time_point progressed;
    };

    SendWatch(std::chrono::seconds idle, LimitLog* limitLog);
    ~SendWatch() { Stop(); }
    SendWatch(const SendWatch&) = delete;
    SendWatch& operator=(const SendWatch&) = delete;

    /// Once the answer of the connection on `socket` is queued.
    Entry* Add(int socket, std::string clientKey);
    /// Before the socket is closed, so that the watch never shuts one that has been handed out again.
    void Remove(Entry* entry);
    void Stop();

private:
    void Watch();

    const Clock::duration idle_;
    LimitLog* const limitLog_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::unordered_set<Entry*> entries_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vintaro::localserver
