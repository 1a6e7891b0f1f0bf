// What a watch over connections shares: the entries it keeps, one for each connection, and a thread of its own that
// looks at all of them every so often, under the lock that guards them, until the watch stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <unordered_set>

namespace vintaro::localserver {

/// Safe across threads. A watch derives from it, starts the thread at the end of its constructor and stops it first
/// in its destructor, since the thread calls `Look` of the watch.
template <class Entry>
class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    /// Before the socket is closed, so that the watch never shuts one that has been handed out again.
    void Remove(Entry* entry) {
        {
            const std::lock_guard lock(mutex_);
            entries_.erase(entry);
        }
        delete entry;
    }

    void Stop() {
        thread_.request_stop();
        if (thread_.joinable()) thread_.join();
    }

protected:
    explicit ConnectionWatch(Clock::duration interval) : interval_(interval) {}
    ~ConnectionWatch() = default;

    void StartWatching() {
        thread_ = std::jthread([this](const std::stop_token& stopping) { Watch(stopping); });
    }

    /// Owned by the watch from now on.
    Entry* Keep(Entry* entry) {
        const std::lock_guard lock(mutex_);
        entries_.insert(entry);
        return entry;
    }

    /// Called on the watch's thread, under the lock, with every entry in `entries_`.
    virtual void Look(Clock::time_point now) = 0;

    std::mutex mutex_;
    std::unordered_set<Entry*> entries_;

private:
    void Watch(const std::stop_token& stopping) {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, stopping, interval_, [] { return false; }) && !stopping.stop_requested()) {
            Look(Clock::now());
        }
    }

    const Clock::duration interval_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace vintaro::localserver
