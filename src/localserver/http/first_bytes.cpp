#include "localserver/http/first_bytes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "localserver/http/listener.h"
#include "localserver/http/request_head.h"

namespace vintaro::localserver {
namespace {

constexpr int kEventsAtOnce = 256;
/// Where a look cannot begin where the last one ended, times that a head is looked at as its pieces come. Looking
/// then reads all that has come, in as many pieces as it came, so that a client that sends its head a byte at a time
/// would have it cost far more than the client's own sending; an honest head comes in a few pieces at most.
constexpr int kMaxLooks = 32;
/// Past the free looks, where each reads all that came, how long the next look waits for each KiB that has come, so
/// that a head sent a byte at a time is looked at a few times a second however many pieces it comes in, and a short
/// one is still taken within milliseconds of its end.
constexpr auto kLookSpacingPerKib = std::chrono::milliseconds(5);
/// What the library may take of a head in one read. A head that has not ended within it is handed on to be refused,
/// with the header lines that came after a long request line, by which its refusal speaks the reader's language.
constexpr std::size_t kLookedAtBytes = kConnectionMemoryBytes;

}  // namespace

FirstBytes::FirstBytes(std::chrono::milliseconds patience, std::chrono::milliseconds headTime,
                       std::chrono::milliseconds idle, Ready ready)
    : patience_(patience), headTime_(headTime), idle_(idle), ready_(std::move(ready)) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event stopping{.events = EPOLLIN, .data = {.fd = stop_.Descriptor()}};
    epoll_event waking{.events = EPOLLIN, .data = {.fd = wake_}};
    if (epoll_ < 0 || wake_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, stop_.Descriptor(), &stopping) != 0 ||
        epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &waking) != 0) {
        for (const int descriptor : {epoll_, wake_}) {
            if (descriptor >= 0) close(descriptor);
        }
        throw std::runtime_error("Cannot start the HTTP server");
    }
    thread_ = std::jthread([this](const std::stop_token& stopping) { Run(stopping); });
}

FirstBytes::~FirstBytes() {
    thread_.request_stop();
    thread_.join();
    for (const auto& [socket, held] : held_) close(socket);
    close(wake_);
    close(epoll_);
}

void FirstBytes::Hold(int socket, const sockaddr* address, socklen_t length) {
    const Clock::time_point now = Clock::now();
    Held held{.length = std::min<socklen_t>(length, sizeof(sockaddr_storage)),
              .headEnds = now + patience_,
              .idleEnds = now + idle_,
              .until = std::min(now + patience_, now + idle_)};
    std::memcpy(&held.address, address, held.length);
    const int from = 0;
    held.lookOnFrom = setsockopt(socket, SOL_SOCKET, SO_PEEK_OFF, &from, sizeof from) == 0;
    {
        const std::lock_guard lock(mutex_);
        // The thread waits for the first end; this one may come before those whose heads' time has begun.
        if (order_.empty() || held.until < order_.begin()->first) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
        }
        held_.emplace(socket, held);
        order_.emplace(held.until, socket);
    }
    // Woken by each arrival, since what has come stays unread.
    epoll_event readable{.events = EPOLLIN | EPOLLRDHUP | EPOLLET, .data = {.fd = socket}};
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &readable) == 0) return;
    // Handed on at once, unscreened, as the library would have taken it.
    {
        const std::lock_guard lock(mutex_);
        held_.erase(socket);
        order_.erase({held.until, socket});
    }
    HandOn(socket, held, Came::Head);
}

void FirstBytes::Arrived(int socket, Held& held, Clock::time_point now) {
    held.idleEnds = now + idle_;
    if (held.headBegun) {
        Reorder(socket, held);
    } else {
        BeginHead(socket, held, now);
    }
}

void FirstBytes::BeginHead(int socket, Held& held, Clock::time_point start) {
    held.headEnds = start + headTime_;
    held.headBegun = true;
    Reorder(socket, held);
}

void FirstBytes::Reorder(int socket, Held& held) {
    order_.erase({held.until, socket});
    held.until = std::min({held.headEnds, held.idleEnds, held.lookDue.value_or(Clock::time_point::max())});
    order_.emplace(held.until, socket);
}

std::optional<FirstBytes::Came> FirstBytes::Judge(Held& held, std::string_view peeked, const Looked& looked,
                                                  bool hungUp, Clock::time_point now) {
    // What came since the last look; where a look reads all that came, past what was seen before.
    std::string_view arrived = peeked;
    if (!held.lookOnFrom) arrived.remove_prefix(std::min(arrived.size(), held.end.Seen()));
    held.lookDue.reset();
    if (!held.lookOnFrom && held.looks >= kMaxLooks) {
        held.nextLook = now + kLookSpacingPerKib * static_cast<int>(1 + held.end.Seen() / 1024);
    }
    if (!arrived.empty() && (held.end.Whole(arrived) || held.end.Seen() >= kLookedAtBytes)) return Came::Head;
    if (looked.ended || hungUp) return Came::Closed;
    return std::nullopt;
}

FirstBytes::Looked FirstBytes::Peek(int socket, bool lookOnFrom, std::vector<char>& into) {
    // With a look that goes on from the last, what came since then, as far as the head may reach.
    const ssize_t count = recv(socket, into.data(), lookOnFrom ? into.size() : kLookedAtBytes, MSG_PEEK | MSG_DONTWAIT);
    if (count > 0) return {.bytes = static_cast<std::size_t>(count)};
    return {.ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)};
}

void FirstBytes::HandOn(int socket, const Held& held, Came came) {
    // What the library may take of a head in one read, and so what it may answer before the listener sees it, read
    // from the start whatever was looked at before.
    const int fromStart = -1;
    setsockopt(socket, SOL_SOCKET, SO_PEEK_OFF, &fromStart, sizeof fromStart);
    std::array<char, kConnectionMemoryBytes> waiting{};
    const ssize_t count = recv(socket, waiting.data(), waiting.size(), MSG_PEEK | MSG_DONTWAIT);
    const std::string_view arrived(waiting.data(), count > 0 ? static_cast<std::size_t>(count) : 0);
    // One that came in too many pieces to be looked at each time may have become whole since it was last looked at.
    if (HeadEnd end; came == Came::Late && !arrived.empty() && end.Whole(arrived)) came = Came::Head;
    ready_(socket, reinterpret_cast<const sockaddr*>(&held.address), held.length, arrived, came);
}

void FirstBytes::Run(const std::stop_token& stopping) {
    const auto following = stop_.Follow(stopping);
    std::array<epoll_event, kEventsAtOnce> events{};
    std::vector<char> waiting(kConnectionMemoryBytes);
    for (;;) {
        int waitMs = -1;
        {
            const std::lock_guard lock(mutex_);
            if (!order_.empty()) {
                const auto left = order_.begin()->first - Clock::now();
                waitMs = static_cast<int>(
                    std::max<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 0));
            }
        }
        const int count = epoll_wait(epoll_, events.data(), kEventsAtOnce, waitMs);
        if (count < 0 && errno != EINTR) return;
        std::vector<std::tuple<int, Held, Came>> due;
        for (int i = 0; i < count; ++i) {
            const int socket = events[i].data.fd;
            if (socket == stop_.Descriptor()) return;
            if (socket == wake_) {
                std::uint64_t times = 0;
                [[maybe_unused]] const ssize_t read = ::read(wake_, &times, sizeof times);
                continue;
            }
            const bool hungUp = (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0;
            // Only this thread lets a held socket go, so that it is still held and open here.
            bool lookOnFrom = false;
            {
                const std::lock_guard lock(mutex_);
                const auto held = held_.find(socket);
                if (held == held_.end()) continue;
                lookOnFrom = held->second.lookOnFrom;
                if (const auto now = Clock::now();
                    !hungUp && !lookOnFrom && held->second.looks >= kMaxLooks && now < held->second.nextLook) {
                    // Looked at again once the next look may be.
                    if (!held->second.lookDue) held->second.lookDue = held->second.nextLook;
                    Arrived(socket, held->second, now);
                    continue;
                }
                ++held->second.looks;
            }
            const Looked peeked = Peek(socket, lookOnFrom, waiting);
            const std::lock_guard lock(mutex_);
            const auto held = held_.find(socket);
            if (held == held_.end()) continue;
            Held& looked = held->second;
            const auto now = Clock::now();
            const std::size_t seenBefore = lookOnFrom ? 0 : looked.end.Seen();
            if (const std::optional<Came> came =
                    Judge(looked, std::string_view(waiting.data(), peeked.bytes), peeked, hungUp, now)) {
                order_.erase({looked.until, socket});
                due.emplace_back(socket, looked, *came);
                held_.erase(held);
            } else if (peeked.bytes > seenBefore) {
                Arrived(socket, looked, now);
            } else {
                Reorder(socket, looked);
            }
        }
        {
            const std::lock_guard lock(mutex_);
            const auto now = Clock::now();
            while (!order_.empty() && order_.begin()->first <= now) {
                const int socket = order_.begin()->second;
                Held& held = held_.at(socket);
                if (held.idleEnds > now && !held.headBegun) {
                    // The patience for its first bytes is over, and its head's time begins.
                    BeginHead(socket, held, held.headEnds);
                    continue;
                }
                if (held.lookDue && *held.lookDue <= now && held.idleEnds > now && held.headEnds > now) {
                    // Bytes came while it could not be looked at.
                    ++held.looks;
                    const Looked peeked = Peek(socket, false, waiting);
                    if (const std::optional<Came> came =
                            Judge(held, std::string_view(waiting.data(), peeked.bytes), peeked, false, now)) {
                        order_.erase(order_.begin());
                        due.emplace_back(socket, held, *came);
                        held_.erase(socket);
                    } else {
                        Reorder(socket, held);
                    }
                    continue;
                }
                order_.erase(order_.begin());
                // Nothing passed through it for the idle time, or its head's time is over.
                due.emplace_back(socket, held, held.idleEnds <= now ? Came::Closed : Came::Late);
                held_.erase(socket);
            }
        }
        for (const auto& [socket, held, came] : due) {
            epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
            HandOn(socket, held, came);
        }
    }
}

}  // namespace vintaro::localserver
