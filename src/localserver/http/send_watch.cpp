#include "localserver/http/send_watch.h"

#include <cstddef>
#include <optional>

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "localserver/http/limit_log.h"

namespace vintaro::localserver {
namespace {

constexpr auto kWatchInterval = std::chrono::milliseconds(250);

/// What the client has acknowledged of all that was sent, or nothing where the socket cannot tell.
std::optional<std::uint64_t> Acknowledged(int socket) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked) {
        return std::nullopt;
    }
    return info.tcpi_bytes_acked;
}

}  // namespace

SendWatch::SendWatch(std::chrono::seconds idle, LimitLog* limitLog) : idle_(idle), limitLog_(limitLog) {
    thread_ = std::thread([this] { Watch(); });
}

SendWatch::Entry* SendWatch::Add(int socket, std::string clientKey) {
    auto* entry = new Entry{.socket = socket,
                            .clientKey = std::move(clientKey),
                            .acknowledged = Acknowledged(socket).value_or(0),
                            .progressed = Clock::now()};
    const std::lock_guard lock(mutex_);
    entries_.insert(entry);
    return entry;
}

void SendWatch::Remove(Entry* entry) {
    {
        const std::lock_guard lock(mutex_);
        entries_.erase(entry);
    }
    delete entry;
}

void SendWatch::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

/// Shutting a socket down makes the library see the end of the stream and close it on its own thread.
void SendWatch::Watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kWatchInterval, [this] { return stopping_; })) {
        const Clock::time_point now = Clock::now();
        for (Entry* entry : entries_) {
            const std::optional<std::uint64_t> acknowledged = Acknowledged(entry->socket);
            if (acknowledged && *acknowledged != entry->acknowledged) {
                entry->acknowledged = *acknowledged;
                entry->progressed = now;
            } else if (now - entry->progressed > idle_) {
                if (limitLog_ != nullptr) limitLog_->Note("idle time", entry->clientKey);
                shutdown(entry->socket, SHUT_RDWR);
                // Noted once.
                entry->progressed = Clock::time_point::max() - idle_;
            }
        }
    }
}

}  // namespace vintaro::localserver
