// Holds each accepted connection until its first bytes have arrived, or a short while has passed, and then hands it on
// with what it sent so far, unread, so that the head that a client sends at once can be screened before the library
// reads it: the library answers some heads itself, before the listener hears of them, and sends those answers twice.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include <sys/socket.h>

namespace vintaro::localserver {

class FirstBytes {
public:
    /// Called on the thread of its own with each connection, whose socket it then owns, and the bytes that wait on it,
    /// still to be read; none where the client sent nothing within the patience.
    using Ready = std::function<void(int socket, const sockaddr* address, socklen_t length, std::string_view waiting)>;

    /// Throws when its thread cannot be woken.
    FirstBytes(std::chrono::milliseconds patience, Ready ready);
    /// Closes the connections that it still holds.
    ~FirstBytes();
    FirstBytes(const FirstBytes&) = delete;
    FirstBytes& operator=(const FirstBytes&) = delete;

    void Hold(int socket, const sockaddr* address, socklen_t length);

private:
    struct Held {
        sockaddr_storage address{};
        socklen_t length = 0;
        std::chrono::steady_clock::time_point until;
    };

    void Run();
    void HandOn(int socket, const Held& held);

    const std::chrono::milliseconds patience_;
    const Ready ready_;
    int epoll_ = -1;
    /// An eventfd, written once to stop.
    int stop_ = -1;
    /// An eventfd, written when a connection is held while none was, whose patience the thread must then wait for.
    int wake_ = -1;
    std::mutex mutex_;
    std::map<int, Held> held_;
    /// Of the sockets in the order in which they were held, which is that of their ends of patience; one that has been
    /// handed on since is skipped.
    std::deque<std::pair<int, std::chrono::steady_clock::time_point>> order_;
    std::thread thread_;
};

}  // namespace vintaro::localserver
