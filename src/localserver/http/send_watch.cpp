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

SendWatch::SendWatch(std::chrono::seconds idle, LimitLog* limitLog)
    : ConnectionWatch(kWatchInterval), idle_(idle), limitLog_(limitLog) {
    StartWatching();
}

SendWatch::Entry* SendWatch::Add(int socket, std::string clientKey) {
    return Keep(new Entry{.socket = socket,
                          .clientKey = std::move(clientKey),
                          .acknowledged = Acknowledged(socket).value_or(0),
                          .progressed = Clock::now()});
}

/// Shutting a socket down makes the library see the end of the stream and close it on its own thread.
void SendWatch::Look(Clock::time_point now) {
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

}  // namespace vintaro::localserver
