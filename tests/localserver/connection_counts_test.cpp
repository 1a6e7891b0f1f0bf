#include "localserver/http/connection_counts.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vintaro::test {
namespace {

using localserver::ConnectionCounts;

/// Connected sockets that stay open, so that none of them counts as gone.
class Sockets {
public:
    Sockets() {
        for (auto& pair : pairs_) socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair.data());
    }
    ~Sockets() {
        for (const auto& pair : pairs_) {
            for (const int socket : pair) close(socket);
        }
    }
    Sockets(const Sockets&) = delete;
    Sockets& operator=(const Sockets&) = delete;
    int operator[](std::size_t index) const { return pairs_[index][0]; }

private:
    std::array<std::array<int, 2>, 3> pairs_{};
};

TEST(ConnectionCounts, ASocketNumberAcceptedAgainCountsOnlyForItsNewClient) {
    const Sockets sockets;
    ConnectionCounts counts(2, 1);
    ASSERT_EQ(counts.Admit("a", sockets[0]), ConnectionCounts::Verdict::Admitted);
    // Its first connection was closed without its count being removed, and the number was handed out again.
    ASSERT_EQ(counts.Admit("b", sockets[0]), ConnectionCounts::Verdict::Admitted);
    EXPECT_EQ(counts.Admit("a", sockets[1]), ConnectionCounts::Verdict::Admitted) << "the first client's count stayed";
    counts.Remove(sockets[0]);
    EXPECT_EQ(counts.Admit("b", sockets[2]), ConnectionCounts::Verdict::Admitted) << "the second client's count stayed";
    EXPECT_EQ(counts.Admit("c", sockets[0]), ConnectionCounts::Verdict::PastTotal);
}

TEST(ConnectionCounts, ACountRemovedAfterItsSocketClosedLeavesTheConnectionGivenItsNumber) {
    const Sockets sockets;
    ConnectionCounts counts(2, 1);
    ASSERT_EQ(counts.Admit("a", sockets[0]), ConnectionCounts::Verdict::Admitted);
    const std::uint64_t first = counts.AdmissionOf(sockets[0]);
    ASSERT_EQ(counts.Admit("b", sockets[0]), ConnectionCounts::Verdict::Admitted);
    counts.RemoveClosed(sockets[0], first);
    EXPECT_EQ(counts.Admit("b", sockets[1]), ConnectionCounts::Verdict::PastClient);
    counts.RemoveClosed(sockets[0], counts.AdmissionOf(sockets[0]));
    EXPECT_EQ(counts.Admit("b", sockets[1]), ConnectionCounts::Verdict::Admitted);
}

}  // namespace
}  // namespace vintaro::test
