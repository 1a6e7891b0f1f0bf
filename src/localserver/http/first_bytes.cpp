#include "localserver/http/first_bytes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "localserver/http/listener.h"

namespace vintaro::localserver {
namespace {

constexpr int kEventsAtOnce = 256;

}  // namespace

FirstBytes::FirstBytes(std::chrono::milliseconds patience, Ready ready)
    : patience_(patience), ready_(std::move(ready)) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event stopping{.events = EPOLLIN, .data = {.fd = stop_}};
    epoll_event waking{.events = EPOLLIN, .data = {.fd = wake_}};
    if (epoll_ < 0 || stop_ < 0 || wake_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, stop_, &stopping) != 0 ||
        epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &waking) != 0) {
        for (const int descriptor : {epoll_, stop_, wake_}) {
            if (descriptor >= 0) close(descriptor);
        }
        throw std::runtime_error("Cannot start the HTTP server");
    }
    thread_ = std::thread([this] { Run(); });
}

FirstBytes::~FirstBytes() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(stop_, &one, sizeof one);
    thread_.join();
    for (const auto& [socket, held] : held_) close(socket);
    close(wake_);
    close(stop_);
    close(epoll_);
}

void FirstBytes::Hold(int socket, const sockaddr* address, socklen_t length) {
    Held held{.length = std::min<socklen_t>(length, sizeof(sockaddr_storage)),
              .until = std::chrono::steady_clock::now() + patience_};
    std::memcpy(&held.address, address, held.length);
    {
        const std::lock_guard lock(mutex_);
        if (order_.empty()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
        }
        held_.emplace(socket, held);
        order_.emplace_back(socket, held.until);
    }
    epoll_event readable{.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT, .data = {.fd = socket}};
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &readable) == 0) return;
    // Handed on at once, unscreened, as the library would have taken it.
    {
        const std::lock_guard lock(mutex_);
        held_.erase(socket);
    }
    HandOn(socket, held);
}

void FirstBytes::HandOn(int socket, const Held& held) {
    // What the library may take of a head in one read, and so what it may answer before the listener sees it.
    std::array<char, kConnectionMemoryBytes> waiting{};
    const ssize_t count = recv(socket, waiting.data(), waiting.size(), MSG_PEEK | MSG_DONTWAIT);
    ready_(socket, reinterpret_cast<const sockaddr*>(&held.address), held.length,
           std::string_view(waiting.data(), count > 0 ? static_cast<std::size_t>(count) : 0));
}

void FirstBytes::Run() {
    std::array<epoll_event, kEventsAtOnce> events{};
    for (;;) {
        int waitMs = -1;
        {
            const std::lock_guard lock(mutex_);
            if (!order_.empty()) {
                const auto left = order_.front().second - std::chrono::steady_clock::now();
                waitMs = static_cast<int>(
                    std::max<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 0));
            }
        }
        const int count = epoll_wait(epoll_, events.data(), kEventsAtOnce, waitMs);
        if (count < 0 && errno != EINTR) return;
        std::vector<std::pair<int, Held>> due;
        {
            const std::lock_guard lock(mutex_);
            for (int i = 0; i < count; ++i) {
                if (events[i].data.fd == stop_) return;
                if (events[i].data.fd == wake_) {
                    std::uint64_t times = 0;
                    [[maybe_unused]] const ssize_t read = ::read(wake_, &times, sizeof times);
                    continue;
                }
                const auto held = held_.find(events[i].data.fd);
                if (held == held_.end()) continue;
                due.emplace_back(*held);
                held_.erase(held);
            }
            const auto now = std::chrono::steady_clock::now();
            while (!order_.empty() && order_.front().second <= now) {
                const auto [socket, until] = order_.front();
                order_.pop_front();
                const auto held = held_.find(socket);
                if (held == held_.end() || held->second.until != until) continue;
                due.emplace_back(*held);
                held_.erase(held);
            }
            // Those handed on early leave their places behind; skip them now rather than wake for them.
            while (!order_.empty() && !held_.contains(order_.front().first)) order_.pop_front();
        }
        for (const auto& [socket, held] : due) {
            epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
            HandOn(socket, held);
        }
    }
}

}  // namespace vintaro::localserver
