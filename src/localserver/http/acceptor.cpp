#include "localserver/http/acceptor.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <poll.h>
#include <unistd.h>

#include "base/log.h"

namespace vintaro::localserver {
namespace {

/// Connections taken before the thread looks again whether it is to stop, so that a crowd that reconnects as fast as it
/// is refused cannot keep it from stopping.
constexpr int kRoundConnections = 1024;
/// Out of descriptors or of kernel memory, the queue stays readable; the thread waits this long, in milliseconds,
/// rather than spin, while the connections that it holds close.
constexpr int kNoRoomWaitMs = 10;
/// How long the thread waits before it looks again where looking failed.
constexpr auto kPollFailureWait = std::chrono::milliseconds(100);

}  // namespace

Acceptor::Acceptor(int listening, Take take)
    : listening_(listening),
      take_(std::move(take)),
      thread_([this](const std::stop_token& stopping) { Run(stopping); }) {}

void Acceptor::Run(const std::stop_token& stopping) {
    const auto following = stop_.Follow(stopping);
    pollfd waiting[] = {{.fd = listening_, .events = POLLIN, .revents = 0},
                        {.fd = stop_.Descriptor(), .events = POLLIN, .revents = 0}};
    bool failing = false;
    while (true) {
        if (poll(waiting, 2, -1) < 0) {
            if (errno == EINTR) continue;
            // Such as for want of kernel memory: the server accepts nothing while it lasts, and goes on after.
            if (!failing) Log::Error("Server: waiting for connections failed: {}", std::strerror(errno));
            failing = true;
            std::this_thread::sleep_for(kPollFailureWait);
            // Told to stop while it could not wait for that either.
            if (stopping.stop_requested()) return;
            continue;
        }
        failing = false;
        if (waiting[1].revents != 0) return;
        if (waiting[0].revents != 0 && !AcceptWaiting()) return;
    }
}

bool Acceptor::AcceptWaiting() {
    for (int taken = 0; taken < kRoundConnections; ++taken) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int socket =
            accept4(listening_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket >= 0) {
            take_(socket, reinterpret_cast<const sockaddr*>(&address), length);
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            pollfd stop{.fd = stop_.Descriptor(), .events = POLLIN, .revents = 0};
            // A signal that cuts the wait short is no reason to stop.
            const int woken = poll(&stop, 1, kNoRoomWaitMs);
            return woken == 0 || (woken < 0 && errno == EINTR);
        }
        if (errno == EBADF || errno == EINVAL || errno == ENOTSOCK) return false;
        // Others, as a connection reset while it waited, concern that connection alone.
    }
    return true;
}

}  // namespace vintaro::localserver
