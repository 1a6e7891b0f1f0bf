#include "load/held_connections.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <limits>
#include <random>
#include <stdexcept>
#include <string_view>

#include <arpa/inet.h>
#include <fmt/core.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vintaro::test {
namespace {

/// Between two bytes of a trickling head.
constexpr double kTrickleSeconds = 1;
/// Between two bytes of a stalled upload's body.
constexpr double kStallSeconds = 2;
/// A slow reader takes this much a second.
constexpr std::size_t kReaderBytesPerTick = 16;
constexpr double kReaderSeconds = 1;
/// So that the kernel of this side holds little of what a slow reader has not yet taken.
constexpr int kReaderBufferBytes = 4096;
/// A slow pull takes 30 KB/s, a player's on a poor line, through a receive buffer of such a device's size.
constexpr std::size_t kPullBytesPerTick = 3000;
constexpr double kPullSeconds = 0.1;
constexpr int kPullBufferBytes = 64 * 1024;
/// Enough for the head of an answer.
constexpr std::size_t kPullHeadBytes = 2048;
/// A trickling upload, after its fast start: 20 KB/s, above the least rate that the server asks of a body.
constexpr std::size_t kUploadTrickleBytes = 2000;
constexpr double kUploadTrickleSeconds = 0.1;
/// After a failure of this side, such as running out of local ports; one of the server's is met at once.
constexpr double kLocalRetrySeconds = 1;
/// A head that never ends: after these bytes, the value of its last line grows a byte at a time.
constexpr std::string_view kTrickleStart = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Wait: ";
constexpr std::array<std::string_view, kHolds> kHoldNames{"idle",         "trickling head",   "stalled upload",
                                                          "stalled sync", "trickling upload", "whole upload",
                                                          "slow reader",  "slow pull"};

/// Those that read on their ticks alone, at their own rate.
bool ReadsSlowly(Hold hold) {
    return hold == Hold::SlowReader || hold == Hold::SlowPull;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The status of an answer that begins "HTTP/1.1 503 ...", or 0.
int StatusIn(std::string_view start) {
    constexpr std::size_t kStatusAt = 9;
    constexpr std::size_t kStatusEnd = 12;
    if (start.size() < kStatusEnd || !start.starts_with("HTTP/")) return 0;
    int status = 0;
    for (const char digit : start.substr(kStatusAt, 3)) {
        if (digit < '0' || digit > '9') return 0;
        status = status * 10 + (digit - '0');
    }
    return status;
}

/// An answer's head and body as its head tells them, once the whole head is in `start`; 0 before.
std::size_t AnswerBytes(std::string_view start) {
    const std::size_t headEnd = start.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) return 0;
    std::string head(start.substr(0, headEnd));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    constexpr std::string_view kLength = "\r\ncontent-length:";
    const std::size_t at = head.find(kLength);
    if (at == std::string::npos) return 0;
    std::size_t length = 0;
    for (std::size_t digit = head.find_first_not_of(' ', at + kLength.size());
         digit < head.size() && std::isdigit(static_cast<unsigned char>(head[digit])) != 0; ++digit) {
        length = length * 10 + static_cast<std::size_t>(head[digit] - '0');
    }
    return headEnd + 4 + length;
}

}  // namespace

struct HeldConnections::Connection {
    enum class State { Waiting, Connecting, Open };

    Hold hold = Hold::Idle;
    in_addr source{};
    /// What it sends, if anything.
    const std::string* request = nullptr;
    /// Of the request, what it sends at once; a trickling upload's rest follows at its rate.
    std::size_t atOnce = SIZE_MAX;
    std::size_t received = 0;
    /// Of a slow pull's answer, its head and body, once its head has arrived.
    std::size_t answerBytes = 0;
    int fd = -1;
    State state = State::Waiting;
    /// Of its next byte, read or reopening.
    double due = 0;
    std::size_t sent = 0;
    /// Of the request, what may have been sent by now.
    std::size_t sendable = 0;
    std::size_t trickled = 0;
    /// The first bytes of the answer, enough for its status.
    std::string answerStart;
};

HeldConnections::HeldConnections(int port) : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    if (epoll_ < 0) throw std::runtime_error("Cannot set up the held connections");
    server_.sin_family = AF_INET;
    server_.sin_port = htons(static_cast<std::uint16_t>(port));
    server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
}

HeldConnections::~HeldConnections() {
    for (const Connection& connection : connections_) {
        if (connection.fd >= 0) close(connection.fd);
    }
    close(epoll_);
}

void HeldConnections::Add(Hold hold, const std::string& source, int count, std::string request, std::size_t atOnce) {
    Add(hold, source, count, request.empty() ? nullptr : std::make_shared<const std::string>(std::move(request)),
        atOnce);
}

void HeldConnections::Add(Hold hold, const std::string& source, int count, std::shared_ptr<const std::string> request,
                          std::size_t atOnce) {
    in_addr address{};
    if (inet_pton(AF_INET, source.c_str(), &address) != 1) throw std::invalid_argument("Not an address: " + source);
    const std::string* shared = request.get();
    if (request) requests_.push_back(std::move(request));
    for (int i = 0; i < count; ++i) {
        connections_.push_back({.hold = hold, .source = address, .request = shared, .atOnce = atOnce});
    }
}

void HeldConnections::Run(const std::atomic<bool>& stop) {
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> withinASecond(0, 1);
    const double start = Now();
    for (Connection& connection : connections_) connection.due = start + withinASecond(random);

    constexpr int kEventsAtOnce = 512;
    constexpr int kTickMs = 50;
    std::array<epoll_event, kEventsAtOnce> events{};
    while (!stop) {
        const int count = epoll_wait(epoll_, events.data(), kEventsAtOnce, kTickMs);
        double now = Now();
        for (int i = 0; i < count; ++i) OnEvents(connections_.at(events[i].data.u32), events[i].events, now);
        now = Now();
        for (Connection& connection : connections_) {
            if (connection.due <= now) Tick(connection, now);
        }
    }
    for (Connection& connection : connections_) {
        HoldFigures& figures = FiguresOf(connection);
        if (connection.state == Connection::State::Open) ++figures.openAtEnd;
        if (connection.state == Connection::State::Connecting) ++figures.connectingAtEnd;
        if (connection.fd >= 0) {
            // Reset rather than closed, so that no port of this side lingers.
            const linger now{.l_onoff = 1, .l_linger = 0};
            setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
            close(connection.fd);
            connection.fd = -1;
        }
    }
}

void HeldConnections::Open(Connection& connection, double now) {
    HoldFigures& figures = FiguresOf(connection);
    connection.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection.fd < 0) {
        ++figures.localErrors;
        connection.due = now + kLocalRetrySeconds;
        return;
    }
    // The port is chosen on connecting, for this server alone, so that thousands of connections from one address
    // do not run out of ports.
    const int yes = 1;
    setsockopt(connection.fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    if (connection.hold == Hold::SlowReader) {
        setsockopt(connection.fd, SOL_SOCKET, SO_RCVBUF, &kReaderBufferBytes, sizeof kReaderBufferBytes);
    }
    if (connection.hold == Hold::SlowPull) {
        setsockopt(connection.fd, SOL_SOCKET, SO_RCVBUF, &kPullBufferBytes, sizeof kPullBufferBytes);
    }
    const sockaddr_in local{.sin_family = AF_INET, .sin_port = 0, .sin_addr = connection.source, .sin_zero = {}};
    if (bind(connection.fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ++figures.localErrors;
        Close(connection, now + kLocalRetrySeconds);
        return;
    }
    connection.sent = 0;
    connection.sendable = connection.atOnce;
    connection.trickled = 0;
    connection.received = 0;
    connection.answerBytes = 0;
    connection.answerStart.clear();
    const int result = connect(connection.fd, reinterpret_cast<const sockaddr*>(&server_), sizeof server_);
    if (result != 0 && errno != EINPROGRESS) {
        if (errno == EADDRNOTAVAIL) {
            ++figures.localErrors;
            Close(connection, now + kLocalRetrySeconds);
        } else {
            ++figures.refused;
            Close(connection, now);
        }
        return;
    }
    connection.state = Connection::State::Connecting;
    Watch(connection, EPOLL_CTL_ADD);
    if (result == 0) Connected(connection);
}

void HeldConnections::Connected(Connection& connection) {
    HoldFigures& figures = FiguresOf(connection);
    connection.state = Connection::State::Open;
    ++figures.opened;
    std::size_t& open = open_.at(static_cast<std::size_t>(connection.hold));
    figures.mostOpen = std::max(figures.mostOpen, ++open);
    switch (connection.hold) {
        case Hold::TricklingHead:
            connection.due = Now() + kTrickleSeconds;
            break;
        case Hold::StalledUpload:
        case Hold::StalledSync:
            connection.due = Now() + kStallSeconds;
            break;
        case Hold::TricklingUpload:
            connection.due = Now() + kUploadTrickleSeconds;
            break;
        case Hold::SlowReader:
            connection.due = Now() + kReaderSeconds;
            break;
        case Hold::SlowPull:
            connection.due = Now() + kPullSeconds;
            break;
        case Hold::Idle:
        case Hold::WholeUpload:
            connection.due = std::numeric_limits<double>::infinity();
            break;
    }
    if (!Flush(connection)) {
        ++figures.cut;
        Close(connection, Now());
        return;
    }
    Watch(connection, EPOLL_CTL_MOD);
}

void HeldConnections::OnEvents(Connection& connection, std::uint32_t events, double now) {
    if (connection.fd < 0) return;
    HoldFigures& figures = FiguresOf(connection);
    if (connection.state == Connection::State::Connecting) {
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(connection.fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0) {
            ++figures.refused;
            Close(connection, now);
        } else if ((events & EPOLLOUT) != 0) {
            Connected(connection);
        }
        return;
    }
    const bool broken = (events & (EPOLLERR | EPOLLHUP)) != 0;
    const bool readable = (events & EPOLLIN) != 0 && !ReadsSlowly(connection.hold);
    if ((readable || broken) && !Receive(connection, broken ? SIZE_MAX : kReaderBufferBytes)) {
        Ended(connection, now);
        return;
    }
    if ((events & EPOLLOUT) != 0 && !Flush(connection)) {
        ++figures.cut;
        Close(connection, now);
        return;
    }
    Watch(connection, EPOLL_CTL_MOD);
}

void HeldConnections::Ended(Connection& connection, double now) {
    HoldFigures& figures = FiguresOf(connection);
    const int status = StatusIn(connection.answerStart);
    // A slow reader never reads all of its picture, and a slow pull is whole only with all of its answer.
    const bool partial =
        status == 200 && (connection.hold == Hold::SlowReader ||
                          (connection.hold == Hold::SlowPull &&
                           (connection.answerBytes == 0 || connection.received < connection.answerBytes)));
    if (status != 0 && !partial) {
        ++figures.answers[status];
    } else {
        ++figures.cut;
    }
    Close(connection, now);
}

void HeldConnections::Tick(Connection& connection, double now) {
    if (connection.state == Connection::State::Waiting) {
        Open(connection, now);
        return;
    }
    if (connection.state != Connection::State::Open) return;
    HoldFigures& figures = FiguresOf(connection);
    bool alive = true;
    switch (connection.hold) {
        case Hold::TricklingHead: {
            const char byte = connection.trickled < kTrickleStart.size() ? kTrickleStart.at(connection.trickled) : 'a';
            if (send(connection.fd, &byte, 1, MSG_NOSIGNAL) == 1) {
                ++connection.trickled;
                ++figures.bytesSent;
            }
            connection.due = now + kTrickleSeconds;
            break;
        }
        case Hold::StalledUpload:
        case Hold::StalledSync:
            if (connection.sent == connection.request->size() && send(connection.fd, " ", 1, MSG_NOSIGNAL) == 1) {
                ++figures.bytesSent;
            }
            connection.due = now + kStallSeconds;
            break;
        case Hold::TricklingUpload:
            if (connection.sendable < connection.request->size()) {
                connection.sendable += std::min(kUploadTrickleBytes, connection.request->size() - connection.sendable);
                alive = Flush(connection);
                if (alive) Watch(connection, EPOLL_CTL_MOD);
            }
            connection.due = now + kUploadTrickleSeconds;
            break;
        case Hold::SlowReader:
        case Hold::SlowPull: {
            const bool pull = connection.hold == Hold::SlowPull;
            if (!Receive(connection, pull ? kPullBytesPerTick : kReaderBytesPerTick)) {
                Ended(connection, now);
                return;
            }
            if (pull && connection.answerBytes > 0 && connection.received >= connection.answerBytes) {
                ++figures.answers[StatusIn(connection.answerStart)];
                Close(connection, now);
                return;
            }
            connection.due = now + (pull ? kPullSeconds : kReaderSeconds);
            break;
        }
        case Hold::Idle:
        case Hold::WholeUpload:
            break;
    }
    if (!alive) {
        ++figures.cut;
        Close(connection, now);
    }
}

bool HeldConnections::Flush(Connection& connection) {
    if (connection.request == nullptr) return true;
    const std::string& request = *connection.request;
    const std::size_t end = std::min(connection.sendable, request.size());
    while (connection.sent < end) {
        const ssize_t sent = send(connection.fd, request.data() + connection.sent, end - connection.sent, MSG_NOSIGNAL);
        if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        connection.sent += static_cast<std::size_t>(sent);
        FiguresOf(connection).bytesSent += static_cast<std::uint64_t>(sent);
    }
    return true;
}

bool HeldConnections::Receive(Connection& connection, std::size_t most) {
    constexpr std::size_t kStatusBytes = 12;
    // A slow pull keeps its answer's head, for the length of its body.
    const std::size_t kept = connection.hold == Hold::SlowPull ? kPullHeadBytes : kStatusBytes;
    std::array<char, kReaderBufferBytes> buffer{};
    while (most > 0) {
        const ssize_t got = recv(connection.fd, buffer.data(), std::min(most, buffer.size()), 0);
        if (got == 0) return false;
        if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        const auto size = static_cast<std::size_t>(got);
        if (connection.answerStart.size() < kept) {
            connection.answerStart.append(buffer.data(), std::min(size, kept - connection.answerStart.size()));
        }
        FiguresOf(connection).bytesReceived += size;
        connection.received += size;
        most -= std::min(most, size);
    }
    if (connection.hold == Hold::SlowPull && connection.answerBytes == 0) {
        connection.answerBytes = AnswerBytes(connection.answerStart);
    }
    return true;
}

void HeldConnections::Watch(Connection& connection, int operation) {
    epoll_event event{.events = 0, .data = {.u32 = static_cast<std::uint32_t>(&connection - connections_.data())}};
    const bool unsent =
        connection.request != nullptr && connection.sent < std::min(connection.sendable, connection.request->size());
    if (connection.state == Connection::State::Connecting || unsent) event.events |= EPOLLOUT;
    if (connection.state == Connection::State::Open && !ReadsSlowly(connection.hold)) event.events |= EPOLLIN;
    epoll_ctl(epoll_, operation, connection.fd, &event);
}

void HeldConnections::Close(Connection& connection, double reopenAt) {
    if (connection.state == Connection::State::Open) --open_.at(static_cast<std::size_t>(connection.hold));
    if (connection.fd >= 0) close(connection.fd);
    connection.fd = -1;
    connection.state = Connection::State::Waiting;
    connection.due = reopenAt;
}

HoldFigures& HeldConnections::FiguresOf(const Connection& connection) {
    return figures_.at(static_cast<std::size_t>(connection.hold));
}

void HeldConnections::Print(std::FILE* to) const {
    fmt::print(to, "  {:<16}{:>8}{:>9}{:>9}{:>8}{:>11}{:>9}{:>11}  answers before closing\n", "held", "opened",
               "refused", "cut", "local", "most open", "at end", "connecting");
    for (std::size_t hold = 0; hold < kHolds; ++hold) {
        const HoldFigures& figures = figures_.at(hold);
        if (figures.opened + figures.refused + figures.localErrors == 0) continue;
        std::string answers;
        for (const auto& [status, count] : figures.answers) answers += fmt::format(" {} × {}", count, status);
        fmt::print(to, "  {:<16}{:>8}{:>9}{:>9}{:>8}{:>11}{:>9}{:>11} {}\n", kHoldNames.at(hold), figures.opened,
                   figures.refused, figures.cut, figures.localErrors, figures.mostOpen, figures.openAtEnd,
                   figures.connectingAtEnd, answers.empty() ? " none" : answers);
    }
    std::fflush(to);
}

}  // namespace vintaro::test
