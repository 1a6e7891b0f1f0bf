// Holds each accepted connection until its whole head has arrived, and then hands it on with what it sent so far,
// unread, so that the head can be screened before the library reads it: the library answers some heads itself, before
// the listener hears of them, and sends those answers twice, however the head was cut into pieces on its way. The
// head's time begins with its first bytes, or once the patience for them has passed.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <sys/socket.h>

#include "localserver/http/request_head.h"
#include "localserver/http/stop_event.h"

namespace vintaro::localserver {

class FirstBytes {
public:
    /// How a connection's wait ended.
    enum class Came {
        /// Its head is whole, or fills what the library may take of it in one read.
        Head,
        /// Its client closed it, it failed, or nothing passed through it for the idle time, before its head was whole.
        Closed,
        /// Its head was not whole within its time.
        Late,
    };
    /// Called on the thread of its own with each connection, whose socket it then owns, and the bytes that wait on it,
    /// still to be read.
    using Ready =
        std::function<void(int socket, const sockaddr* address, socklen_t length, std::string_view waiting, Came came)>;

    /// A connection through which nothing passes for `idle` is closed as the library would close it. Throws when its
    /// thread cannot be woken.
    FirstBytes(std::chrono::milliseconds patience, std::chrono::milliseconds headTime, std::chrono::milliseconds idle,
               Ready ready);
    /// Closes the connections that it still holds.
    ~FirstBytes();
    FirstBytes(const FirstBytes&) = delete;
    FirstBytes& operator=(const FirstBytes&) = delete;

    void Hold(int socket, const sockaddr* address, socklen_t length);

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        sockaddr_storage address{};
        socklen_t length = 0;
        /// The end of the head's time, or of the patience for its first bytes until that time begins.
        Clock::time_point headEnds;
        bool headBegun = false;
        /// Since the last bytes came.
        Clock::time_point idleEnds;
        /// The first of both, by which it is ordered.
        Clock::time_point until;
        HeadEnd end;
        /// Whether the socket lets a look begin where the last one ended, so that each byte is looked at once;
        /// where it does not, each look reads all that has come.
        bool lookOnFrom = false;
        /// Times that its bytes were looked at.
        int looks = 0;
        /// Where each look reads all that came and the free looks are spent: the earliest of the next look, and the
        /// time of one due for bytes that came before it.
        Clock::time_point nextLook;
        std::optional<Clock::time_point> lookDue;
    };

    void Run(const std::stop_token& stopping);
    /// Under the lock: bytes of the head have come at `now`.
    void Arrived(int socket, Held& held, Clock::time_point now);
    /// Under the lock: from `start`, the head's time counts.
    void BeginHead(int socket, Held& held, Clock::time_point start);
    /// Under the lock: orders it again by the first end of its wait.
    void Reorder(int socket, Held& held);
    /// Of a look at a socket: the bytes read into the buffer, and whether its client has closed it, or it failed.
    struct Looked {
        std::size_t bytes = 0;
        bool ended = false;
    };
    /// Off the lock: what came since the last look, where a look may go on from the last, or else all that came.
    static Looked Peek(int socket, bool lookOnFrom, std::vector<char>& into);
    /// Under the lock: of what a look found, how the wait ends, if it does; reckons when the next look may be.
    static std::optional<Came> Judge(Held& held, std::string_view peeked, const Looked& looked, bool hungUp,
                                     Clock::time_point now);
    void HandOn(int socket, const Held& held, Came came);

    const std::chrono::milliseconds patience_;
    const std::chrono::milliseconds headTime_;
    const std::chrono::milliseconds idle_;
    const Ready ready_;
    int epoll_ = -1;
    StopEvent stop_;
    /// An eventfd, written when a connection is held while none was, whose patience the thread must then wait for.
    int wake_ = -1;
    std::mutex mutex_;
    std::map<int, Held> held_;
    /// Of the sockets held, by when their wait ends.
    std::set<std::pair<Clock::time_point, int>> order_;
    std::jthread thread_;
};

}  // namespace vintaro::localserver
