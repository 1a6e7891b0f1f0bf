/*
 * Keeps a connection open through a duplicate of its socket and discards what still arrives on it.
 * Take adds the duplicate to a list under the lock and wakes the thread that runs Drain, which
 * polls a snapshot of that list with the lock released. While that thread runs, it alone removes
 * entries and closes their descriptors.
 */
#include "localserver/http/lingering_close.h"

#include <array>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vintaro::localserver {
namespace {

constexpr std::size_t kMaxLingering = 256;
/// Time for the client to read the refusal and for the rest of what it was sending to arrive.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr int kPollMs = 100;

}  // namespace

LingeringClose::LingeringClose() : thread_([this](const std::stop_token& stopping) { Drain(stopping); }) {}

// The thread is joined before the copies are closed, so that it never polls a closed descriptor.
LingeringClose::~LingeringClose() {
    thread_.request_stop();
    thread_.join();
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const Lingering& entry : lingering_) close(entry.socket);
}

void LingeringClose::Take(int socket) {
    const std::lock_guard lock(mutex_);
    if (stopping_ || lingering_.size() >= kMaxLingering) return;
    // The duplicate refers to the same connection, so the owner's close of its own descriptor does
    // not end it.
    const int copy = fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;
    lingering_.push_back({copy, std::chrono::steady_clock::now() + kLingerTime});
    wake_.notify_one();
}

void LingeringClose::Drain(const std::stop_token& stopping) {
    std::array<char, 16384> dropped{};
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!wake_.wait(lock, stopping, [this] { return !lingering_.empty(); }) || stopping.stop_requested()) return;
        std::vector<pollfd> ready;
        ready.reserve(lingering_.size());
        for (const Lingering& entry : lingering_) ready.push_back({.fd = entry.socket, .events = POLLIN});
        lock.unlock();
        // A newly added entry does not interrupt the poll, so it may wait up to 100 ms for its
        // first look.
        poll(ready.data(), ready.size(), kPollMs);
        lock.lock();
        // Entries are only added meanwhile, so the first ones still match.
        const auto now = std::chrono::steady_clock::now();
        std::vector<Lingering> kept;
        for (std::size_t i = 0; i < lingering_.size(); ++i) {
            const Lingering& entry = lingering_[i];
            bool done = now >= entry.until;
            // With 3 sockets polled and a fourth added meanwhile, index 3 has no result and stays
            // unread this round.
            if (!done && i < ready.size() && (ready[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t count = recv(entry.socket, dropped.data(), dropped.size(), MSG_DONTWAIT);
                // Zero means that the client has closed its side.
                done = count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR);
            }
            if (done) {
                close(entry.socket);
            } else {
                kept.push_back(entry);
            }
        }
        lingering_ = std::move(kept);
    }
}

}  // namespace vintaro::localserver
