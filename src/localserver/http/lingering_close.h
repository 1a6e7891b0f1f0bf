// Closes the connections whose request was refused before it had fully arrived only once the client has read the
// refusal: closing a socket with unread input resets the connection, and a reset makes the client drop the answer
// that it had not read yet.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace vintaro::localserver {

/// Safe across threads.
class LingeringClose {
public:
    LingeringClose();
    ~LingeringClose();
    LingeringClose(const LingeringClose&) = delete;
    LingeringClose& operator=(const LingeringClose&) = delete;

    /// Keeps `socket` open past its owner's close, dropping what arrives, until the client closes or a little while
    /// has passed. Past a bound on how many linger at once, does nothing.
    void Take(int socket);

private:
    struct Lingering {
        int socket;
        std::chrono::steady_clock::time_point until;
    };
    void Drain(const std::stop_token& stopping);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::vector<Lingering> lingering_;
    bool stopping_ = false;
    /// Last, so that it ends first.
    std::jthread thread_;
};

}  // namespace vintaro::localserver
