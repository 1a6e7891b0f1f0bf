// Connections that hold on to a server as a hostile client would: idle ones, request heads that trickle in a byte a
// second, large uploads that stall or trickle on after a fast start or are sent whole and sent again once answered, and
// readers that take their answer a few bytes a second or at a slow player's rate. Thousands of them run on one thread,
// on non-blocking sockets and epoll, and each one that the server closes or refuses is opened again at once.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <netinet/in.h>

namespace vintaro::test {

/// A stalled sync behaves as a stalled upload, but is counted apart.
enum class Hold { Idle, TricklingHead, StalledUpload, StalledSync, TricklingUpload, WholeUpload, SlowReader, SlowPull };

inline constexpr std::size_t kHolds = 8;

struct HoldFigures {
    /// Connections that the server accepted, each reopening counted.
    std::size_t opened = 0;
    /// Connections that could not be made.
    std::size_t refused = 0;
    /// Closed by the server after an answer, by its status.
    std::map<int, std::size_t> answers;
    /// Closed by the server without an answer, or, for a slow pull, before the whole of it.
    std::size_t cut = 0;
    /// Failures of this side, such as running out of local ports; not the server's doing.
    std::size_t localErrors = 0;
    std::size_t mostOpen = 0;
    std::size_t openAtEnd = 0;
    /// Still connecting at the end, e.g. waiting in a full queue of the server's kernel.
    std::size_t connectingAtEnd = 0;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
};

class HeldConnections {
public:
    /// To 127.0.0.1.
    explicit HeldConnections(int port);
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;
    ~HeldConnections();

    /// `count` connections from the loopback address `source`, e.g. "127.0.0.2". `request` is what a stalled upload
    /// sends at once (its head and the start of its body), a trickling upload's whole request, of which it sends
    /// `atOnce` bytes at once and the rest at some 20 KB/s, a whole upload's request, or what a slow reader or a slow
    /// pull asks for; the others need none. A slow pull that has read the whole of its answer, as its
    /// `Content-Length` tells, closes its connection and opens another.
    void Add(Hold hold, const std::string& source, int count, std::string request = {}, std::size_t atOnce = SIZE_MAX);
    /// The same, with a request that several calls share.
    void Add(Hold hold, const std::string& source, int count, std::shared_ptr<const std::string> request,
             std::size_t atOnce = SIZE_MAX);
    /// Opens them all within the first second, and holds them until `stop` is set.
    void Run(const std::atomic<bool>& stop);

    const HoldFigures& Of(Hold hold) const { return figures_.at(static_cast<std::size_t>(hold)); }
    void Print(std::FILE* to) const;

private:
    struct Connection;

    void Open(Connection& connection, double now);
    void Connected(Connection& connection);
    void OnEvents(Connection& connection, std::uint32_t events, double now);
    /// The server has closed the connection: counted by the answer it had, if any.
    void Ended(Connection& connection, double now);
    void Tick(Connection& connection, double now);
    /// Sends what is left of the request; false when the connection broke.
    bool Flush(Connection& connection);
    /// Reads what has arrived, at most `most` bytes; false when the server has closed the connection.
    bool Receive(Connection& connection, std::size_t most);
    void Watch(Connection& connection, int operation);
    void Close(Connection& connection, double reopenAt);
    HoldFigures& FiguresOf(const Connection& connection);

    sockaddr_in server_{};
    int epoll_ = -1;
    std::vector<std::shared_ptr<const std::string>> requests_;
    std::vector<Connection> connections_;
    std::array<HoldFigures, kHolds> figures_{};
    std::array<std::size_t, kHolds> open_{};
};

}  // namespace vintaro::test
