// Takes the connections that wait on the listening socket, on a thread of its own and every one each time it wakes, so
// that a crowd that reconnects as soon as it is refused is drained from the kernel's queue, whose bound is the
// system's, rather than keeping it full and having an honest player's connection request dropped and sent again a
// second later.
#pragma once

#include <functional>
#include <stop_token>
#include <thread>

#include <sys/socket.h>

#include "localserver/http/stop_event.h"

namespace vintaro::localserver {

class Acceptor {
public:
    /// Called on the acceptor's thread with each connection accepted, non-blocking, whose socket it then owns.
    using Take = std::function<void(int socket, const sockaddr* address, socklen_t length)>;

    /// Starts accepting on `listening`, which stays the caller's. Throws when the thread cannot be woken to stop.
    Acceptor(int listening, Take take);
    /// Stops accepting, as its thread ends with it; connections still in the kernel's queue stay there.
    ~Acceptor() = default;
    Acceptor(const Acceptor&) = delete;
    Acceptor& operator=(const Acceptor&) = delete;

private:
    void Run(const std::stop_token& stopping);
    /// Accepts until the queue is empty or a round's share is taken; false once told to stop.
    bool AcceptWaiting();

    const int listening_;
    const Take take_;
    StopEvent stop_;
    /// Last, so that it ends first.
    std::jthread thread_;
};

}  // namespace vintaro::localserver
