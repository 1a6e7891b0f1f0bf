/*
 * Checks that connections are counted rightly, in total and for each client, although the system
 * hands out socket numbers again and clients vanish without notice. Admit counts a socket for a
 * client or says which limit is reached, TokenOf gives the token of the count now held under a
 * socket number, and Remove takes back the count of a token. A token has to be fetched while its
 * connection still holds the number, because later the same number leads to another one's token.
 * The tests use real sockets, since their state decides whether a connection still counts.
 */
#include "localserver/http/connection_counts.h"

#include <array>
#include <utility>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vintaro::test {
namespace {

using localserver::ConnectionCounts;

/// Connected sockets that stay open, so that none of them counts as gone.
class Sockets {
public:
    // Only the first end of each pair is handed to the counts. The second is kept open because
    // closing it would make the first look like a connection whose client has left.
    Sockets() {
        for (auto& pair : pairs_) socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair.data());
    }
    ~Sockets() {
        for (const auto& pair : pairs_) {
            for (const int socket : pair) close(socket);
        }
    }
    // A copy would close the same descriptors a second time.
    Sockets(const Sockets&) = delete;
    Sockets& operator=(const Sockets&) = delete;
    int operator[](std::size_t index) const { return pairs_[index][0]; }

private:
    std::array<std::array<int, 2>, 3> pairs_{};
};

TEST(ConnectionCounts, ASocketNumberAcceptedAgainCountsOnlyForItsNewClient) {
    const Sockets sockets;
    // Two connections in all and one for each client.
    ConnectionCounts counts(2, 1);
    ASSERT_EQ(counts.Admit("a", sockets[0]), ConnectionCounts::Verdict::Admitted);
    // Its first connection was closed without its count being removed, and the number was handed out again.
    ASSERT_EQ(counts.Admit("b", sockets[0]), ConnectionCounts::Verdict::Admitted);
    // With a limit of one, "a" gets in only if its count under sockets[0] was dropped when "b"
    // took that number.
    EXPECT_EQ(counts.Admit("a", sockets[1]), ConnectionCounts::Verdict::Admitted) << "the first client's count stayed";
    counts.Remove(counts.TokenOf(sockets[0]));
    EXPECT_EQ(counts.Admit("b", sockets[2]), ConnectionCounts::Verdict::Admitted) << "the second client's count stayed";
    // Now "a" holds sockets[1] and "b" holds sockets[2], which makes two, so a client with no
    // connection is refused for the total.
    EXPECT_EQ(counts.Admit("c", sockets[0]), ConnectionCounts::Verdict::PastTotal);
}

TEST(ConnectionCounts, ACountRemovedAfterItsSocketClosedLeavesTheConnectionGivenItsNumber) {
    const Sockets sockets;
    ConnectionCounts counts(2, 1);
    ASSERT_EQ(counts.Admit("a", sockets[0]), ConnectionCounts::Verdict::Admitted);
    const ConnectionCounts::Token first = counts.TokenOf(sockets[0]);
    ASSERT_EQ(counts.Admit("b", sockets[0]), ConnectionCounts::Verdict::Admitted);
    const ConnectionCounts::Token second = counts.TokenOf(sockets[0]);
    // The socket number is the same for both, so only the token can tell the late removal below
    // which connection it means.
    EXPECT_NE(second, first);
    counts.Remove(first);
    // The count of "b" must have survived the removal of the older token, which leaves "b" at its
    // limit of one.
    EXPECT_EQ(counts.Admit("b", sockets[1]), ConnectionCounts::Verdict::PastClient);
    // Removed twice, once its socket is closed and once its library lets it go, it is removed once.
    counts.Remove(second);
    counts.Remove(second);
    // Once its count is gone, a socket number has no token.
    EXPECT_EQ(counts.TokenOf(sockets[0]), ConnectionCounts::kNone);
    EXPECT_EQ(counts.Admit("b", sockets[1]), ConnectionCounts::Verdict::Admitted);
}

/// The server's end of a connection over loopback, whose client can reset it.
class TcpConnection {
public:
    TcpConnection() {
        const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the system choose a free port. getsockname then writes the chosen one into
        // the same variable, which connect uses.
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(listening, 1);
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
        client_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // One thread can connect before it accepts, because the system completes the connection in
        // the queue of the listening socket.
        connect(client_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        server_ = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        close(listening);
    }
    ~TcpConnection() {
        close(server_);
        // After Reset the client's end is already closed, and its number may belong to another
        // socket.
        if (client_ >= 0) close(client_);
    }
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    int Server() const { return server_; }
    void Reset() {
        // Lingering for zero seconds makes close send a reset instead of the usual orderly end.
        const linger now{.l_onoff = 1, .l_linger = 0};
        setsockopt(client_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        close(std::exchange(client_, -1));
    }

private:
    int server_ = -1;
    int client_ = -1;
};

TEST(ConnectionCounts, AClientsConnectionsThatItResetNoLongerCountHoweverSoonItComesAgain) {
    // The total of eight is never reached by the six connections made here, so only the limit of
    // two for each client can refuse one.
    ConnectionCounts counts(8, 2);
    // It keeps one open while it makes and resets others, as fast as it can.
    const TcpConnection open;
    ASSERT_EQ(counts.Admit("a", open.Server()), ConnectionCounts::Verdict::Admitted);
    std::array<TcpConnection, 3> churned;
    // Nothing calls Remove, and the server's ends stay open in the array, so their numbers are not
    // handed out again. From the second round on "a" would be at two, the open one and the last
    // reset one, unless Admit itself found out that the reset one is gone.
    for (TcpConnection& connection : churned) {
        EXPECT_EQ(counts.Admit("a", connection.Server()), ConnectionCounts::Verdict::Admitted);
        connection.Reset();
    }
    const TcpConnection second;
    EXPECT_EQ(counts.Admit("a", second.Server()), ConnectionCounts::Verdict::Admitted);
    const TcpConnection third;
    // The connections "open" and "second" are both alive, which makes two.
    EXPECT_EQ(counts.Admit("a", third.Server()), ConnectionCounts::Verdict::PastClient);
}

}  // namespace
}  // namespace vintaro::test
