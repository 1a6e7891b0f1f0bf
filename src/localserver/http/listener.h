// The socket side of the server, and the only user of libmicrohttpd. A thread of its own accepts the connections and
// one network thread reads them; each lane but the immediate one has workers of its own, so that a slow client or a
// slow kind of request holds up nothing else.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "localserver/http/client_address.h"
#include "localserver/http/limit_log.h"
#include "localserver/http/message.h"
#include "localserver/http/receive_watch.h"
#include "localserver/http/sizing.h"

namespace vintaro::localserver {

/// What the listener serves.
class Service {
public:
    virtual ~Service() = default;
    /// Called on the network thread before the body is read; must be quick and must not throw.
    virtual RequestTraits TraitsOf(std::string_view method, std::string_view path) const = 0;
    /// Called on the network thread for a request whose sender must be known, once its head has been read and before
    /// any of its body: the answer that refuses it there, or none. Must be quick, must not wait or throw.
    virtual std::optional<Response> RefuseAtHead(const Request& /*head*/) const { return std::nullopt; }
    /// Called on the workers of the request's lane, several at once, or on the network thread for the immediate
    /// lane; must not throw.
    virtual Response Handle(const Request& request) = 0;
    /// Called on the network thread with a refusal that the listener makes before the body is read, so that the
    /// service can answer it in the form in which its client reads answers; must be quick and must not throw.
    virtual Response RefusalAnswer(const Request& /*request*/, Response refusal) const { return refusal; }
    /// Called on a worker that has had nothing to do for a while after a request, so that it can give back memory it
    /// kept for the next one; must not throw.
    virtual void Rest() {}
};

/// How long a new connection may keep its first bytes before its head's time begins. The library reads nothing of a
/// head until all of it has come, so that the listener can screen it whole however it was cut into pieces; a client
/// sends its head with the end of the handshake, so that an honest one waits for nothing here.
inline constexpr std::chrono::milliseconds kFirstBytesPatience{1'000};

/// The largest answer that a route builds: a full library, whose 32 MiB may each be escaped as six bytes, and what
/// its JSON adds around them.
inline constexpr std::size_t kLargestAnswerBytes = std::size_t{256} << 20;

/// How the listener is set up beyond its address. The figures are the server's; tests make them small.
struct ListenerOptions {
    /// Whose forwarded header names the client.
    TrustedProxies trustedProxies;
    /// Where refusals and cuts by a limit are logged; must outlive the listener.
    LimitLog* limitLog = nullptr;
    /// Connections at once in all, and from one client (by `LimitKey`; a trusted proxy's count only in all). More are
    /// closed as soon as they are accepted. Each holds up to `kConnectionMemoryBytes` of head and buffer.
    unsigned maxConnections = 16384;
    unsigned maxConnectionsPerClient = 64;
    /// A connection through which nothing passes for so long is closed. Longer than the head's time and the body's
    /// grace, so that a request that arrives too slowly is answered 408 before it would be closed unanswered.
    unsigned idleSeconds = 10;
    /// How long a request's head and body may take to arrive; see `ReceiveTimes`.
    ReceiveTimes receiveTimes;
    /// What bodies and answers may hold of the memory at once, in all and for one client: a body from its first byte
    /// while it fits `smallBodyBytes`, and again while its request runs; an answer that fits `smallBodyBytes`, or
    /// finds no room on disk, from the moment it is made until it has left. One client's share takes the largest body.
    std::size_t memoryBytes = std::size_t{384} << 20;
    std::size_t memoryBytesPerClient = kMaxBodyBytes;
    std::size_t smallBodyBytes = std::size_t{16} << 10;
    /// Where a larger body waits in a file of its own until its request runs, and a larger answer from when its worker
    /// has made it until it has left; emptied at the start. What the files may take of the disk at once, in all and
    /// for one client, counted as the bytes are written: for bodies of known senders, room for fifty clients' largest
    /// bodies and more besides; for the bodies of anyone else, apart, room for as many of their largest; for answers,
    /// the largest answer of one client, and sixteen such.
    std::string spoolFolder;
    std::size_t spoolBytes = std::size_t{4} << 30;
    std::size_t spoolBytesPerClient = kMaxBodyBytes;
    std::size_t strangersSpoolBytes = std::size_t{1} << 30;
    std::size_t answerSpoolBytes = std::size_t{4} << 30;
    std::size_t answerSpoolBytesPerClient = kLargestAnswerBytes;
    /// Of the disk under the spool folder, what the files leave free, so that bodies that wait cannot fill it for
    /// what the server stores; and for tests only, what reads its free space in place of the system.
    std::uint64_t spoolLeavesFree = 0;
    std::function<std::optional<std::uint64_t>()> spoolFreeDisk;
    /// For tests only: called on the spool's writer before each turn of writing bodies, and before each piece of an
    /// answer's file is read, on the thread that reads it.
    std::function<void()> spoolBeforeWrite;
    std::function<void()> answerBeforeRead;
    /// For tests only: called on the network thread with the path of each request once it waits in its lane, which
    /// may be after the next request's head has been read.
    std::function<void(std::string_view path)> queued;
    /// What each worker of the slow lane may keep between requests: the memory of a password hash.
    std::size_t slowWorkerBytes = std::size_t{64} << 20;
    /// Workers of the slow lane, and how many requests of one client may wait for them.
    std::size_t slowWorkers = SlowLaneWorkers();
    std::size_t maxSlowWaitingPerClient = 8;
};

/// Serves HTTP on threads of its own from `Start` until it is destroyed. Destroying it stops taking connections,
/// lets the requests that a worker has begun finish and be answered, and refuses those still waiting.
class Listener {
public:
    /// Binds the port (0 picks a free one), or throws.
    Listener(const std::string& host, int port, ListenerOptions options = {});
    ~Listener();

    int Port() const { return port_; }
    /// `service` must outlive the listener. Throws when the server cannot start.
    void Start(Service& service);

private:
    class Server;
    std::unique_ptr<Server> server_;
    int port_ = 0;
};

}  // namespace vintaro::localserver
