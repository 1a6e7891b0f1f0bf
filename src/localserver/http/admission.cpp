#include "localserver/http/admission.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

#include "localserver/http/client_address.h"
#include "localserver/http/limit_log.h"
#include "localserver/http/listener.h"
#include "localserver/http/request_head.h"
#include "localserver/http/sending.h"

namespace vintaro::localserver {
namespace {

/// Of a request line too long to have ended within what was looked at, the most that is read past it to find the
/// header lines after it, which say in which language its refusal is read: a browser sends a share link of up to a
/// few MiB and its header lines with it.
constexpr std::size_t kLongLineSkimBytes = std::size_t{2} << 20;

/// Whether `waiting` ends before the request line does, after the empty lines that may come before it.
bool LineGoesOn(std::string_view waiting) {
    const std::size_t start = waiting.find_first_not_of("\r\n");
    return start == std::string_view::npos || waiting.find('\n', start) == std::string_view::npos;
}

/// The head of a request whose line goes on past `waiting`, which was looked at and not yet read: that start of the
/// line, and the header lines that have come after its end, read from the socket as far as they have come, without
/// waiting for more. The connection is closed once refused, so what is read here is read for nothing else.
std::string SkimmedHead(int socket, std::string_view waiting) {
    std::string lines;
    bool begun = false;
    bool ended = false;
    std::array<char, std::size_t{64} << 10> buffer{};
    for (std::size_t taken = 0; taken < kLongLineSkimBytes && lines.size() < kMaxHeaderBytes;) {
        const ssize_t count = recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (count <= 0) break;
        taken += static_cast<std::size_t>(count);
        std::string_view piece(buffer.data(), static_cast<std::size_t>(count));
        for (std::size_t at = 0; !ended && at < piece.size(); ++at) {
            const char c = piece[at];
            begun = begun || (c != '\r' && c != '\n');
            if (begun && c == '\n') {
                ended = true;
                piece.remove_prefix(at + 1);
            }
        }
        if (ended) lines.append(piece.substr(0, kMaxHeaderBytes - lines.size()));
    }
    // Ended as a request line is, so that its target is read as the start of the one sent.
    return std::string(waiting) + " HTTP/1.1\r\n" + lines;
}

}  // namespace

Admission::Admission(unsigned connectionBound, const ListenerOptions& options, const Service& service,
                     LingeringClose& lingering)
    : options_(options),
      service_(service),
      lingering_(lingering),
      connections_(connectionBound, options.maxConnectionsPerClient) {}

void Admission::Start(int listening, HandOver handOver) {
    handOver_ = std::move(handOver);
    firstBytes_ = std::make_unique<FirstBytes>(
        kFirstBytesPatience, options_.receiveTimes.head, std::chrono::seconds(options_.idleSeconds),
        [this](int socket, const sockaddr* address, socklen_t length, std::string_view waiting, FirstBytes::Came came) {
            Enter(socket, address, length, waiting, came);
        });
    acceptor_ = std::make_unique<Acceptor>(
        listening, [this](int socket, const sockaddr* address, socklen_t length) { Admit(socket, address, length); });
}

void Admission::Stop() {
    acceptor_.reset();
    firstBytes_.reset();
}

void Admission::Note(std::string_view limit, std::string_view key) const {
    if (options_.limitLog != nullptr) options_.limitLog->Note(limit, key);
}

std::string Admission::CountedKey(std::string_view peer) const {
    return options_.trustedProxies.Contains(peer) ? std::string() : LimitKey(peer);
}

/// Counted and held until its head is whole, or closed at once. All that follows but the workers' `Run` is on the
/// network thread.
void Admission::Admit(int socket, const sockaddr* address, socklen_t length) {
    const std::string peer = PeerAddressOf(address);
    const std::string key = CountedKey(peer);
    switch (connections_.Admit(key, socket)) {
        case ConnectionCounts::Verdict::Admitted:
            firstBytes_->Hold(socket, address, length);
            return;
        case ConnectionCounts::Verdict::PastTotal:
            Note("connections in all", peer);
            break;
        case ConnectionCounts::Verdict::PastClient:
            Note("connections per address", key);
            break;
    }
    close(socket);
}

/// Refused at once where its head is one that the library would answer itself, and twice or in its own words, or where
/// it did not come in its time; closed where its client went first; or else handed to the library. A refusal speaks as
/// the service's other answers do, from what came of the head.
void Admission::Enter(int socket, const sockaddr* address, socklen_t length, std::string_view waiting,
                      FirstBytes::Came came) {
    std::optional<Response> refusal;
    if (came != FirstBytes::Came::Closed) refusal = ScreenWaiting(waiting);
    if (refusal && (refusal->status == Status::UriTooLong || refusal->status == Status::HeaderFieldsTooLarge)) {
        Note("head size", LimitKey(PeerAddressOf(address)));
    } else if (came == FirstBytes::Came::Late) {
        Note("head time", LimitKey(PeerAddressOf(address)));
        refusal = Response::Error(Status::RequestTimeout, "The request arrived too slowly");
    }
    // Held until now, so that its number is still its own.
    const ConnectionCounts::Token token = connections_.TokenOf(socket);
    if (came != FirstBytes::Came::Head || refusal) {
        if (refusal) {
            const Request head = refusal->status == Status::UriTooLong && LineGoesOn(waiting)
                                     ? HeadOf(SkimmedHead(socket, waiting))
                                     : HeadOf(waiting);
            RefuseAndHalfClose(socket, service_.RefusalAnswer(head, std::move(*refusal)));
        }
        connections_.Remove(token);
        if (refusal) lingering_.Take(socket);
        close(socket);
        return;
    }
    // The library closes the socket when it cannot take it, and the accepting thread may have been given its number
    // again by the time the count is removed.
    if (!handOver_(socket, address, length)) connections_.Remove(token);
}

}  // namespace vintaro::localserver
