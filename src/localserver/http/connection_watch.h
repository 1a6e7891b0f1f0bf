// What a watch over connections shares: the entries it keeps, one for each connection, and a thread of its own that
// looks at all of them every so often, under the lock that guards them, until the watch stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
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
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

protected:
    explicit ConnectionWatch(Clock::duration interval) : interval_(interval) {}
    ~ConnectionWatch() = default;

    void StartWatching() {
        thread_ = std::thread([this] { Watch(); });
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
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) Look(Clock::now());
    }

    const Clock::duration interval_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vintaro::localserver
