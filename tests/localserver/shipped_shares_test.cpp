// The listener's shares of memory and disk at the relation of the shipped figures: every byte figure scaled down by one
// factor, so that the clients that pass or fill them are few and small, and receive times that never cut, so that only
// the bytes decide.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "localserver/http/message.h"
#include "localserver/listener_fixture.h"

namespace vintaro::test {
namespace {

using localserver::ListenerOptions;
using namespace std::chrono_literals;

constexpr std::size_t kScale = 1024;

/// What the files of the bodies waiting in `folder` hold.
std::size_t SpooledBytes(const std::string& folder) {
    std::size_t bytes = 0;
    std::error_code gone;
    for (const auto& file : std::filesystem::directory_iterator(folder, gone)) bytes += file.file_size(gone);
    return bytes;
}

TEST_F(ListenerTest, AtTheShippedSharesFiftyStalledClientsLeaveRoomForAnotherPlayersLargestBody) {
    const ListenerOptions shipped;
    Restart({.receiveTimes = {.head = 10min, .bodyGrace = 10min, .minBodyBytesPerSecond = 1},
             .memoryBytes = shipped.memoryBytes / kScale,
             .memoryBytesPerClient = shipped.memoryBytesPerClient / kScale,
             .smallBodyBytes = shipped.smallBodyBytes / kScale,
             .spoolBytes = shipped.spoolBytes / kScale,
             .spoolBytesPerClient = shipped.spoolBytesPerClient / kScale});
    // The largest body that a route takes, a full sync, which only a known sender sends.
    const std::size_t largest = localserver::kMaxBodyBytes / kScale;
    const auto post = [&](std::size_t sent, const std::string& from) {
        return Ask(Post("/known",
                        fmt::format("Authorization: {}\r\nContent-Length: {}\r\n", HeldService::kKnownSender, largest),
                        std::string(sent, 'x')),
                   from.c_str());
    };

    // Fifty clients each stall with all of that body but its last byte.
    constexpr int kStallers = 50;
    std::vector<std::unique_ptr<Connection>> stalled;
    for (int client = 1; client <= kStallers; ++client) {
        stalled.push_back(post(largest - 1, fmt::format("127.0.1.{}", client)));
    }
    const std::size_t held = kStallers * (largest - 1);
    for (int i = 0; i < kPatienceMs / 20 && SpooledBytes(spool.Path()) < held; ++i) std::this_thread::sleep_for(20ms);
    ASSERT_EQ(SpooledBytes(spool.Path()), held);

    // One of them cannot hold a second such body beside the first.
    EXPECT_THAT(post(largest, "127.0.1.1")->Answer(), IsRefused(503, "The server is busy; try again in a minute"));
    EXPECT_TRUE(Logged("disk for bodies"));
    // Another player's arrives whole, and is carried out.
    const ServerAnswer sync = post(largest, "127.0.2.1")->Answer();
    EXPECT_EQ(sync.status, 200);
    EXPECT_EQ(sync.json["bytes"].AsInt(), static_cast<std::int64_t>(largest));
    for (const auto& connection : stalled) EXPECT_FALSE(connection->HasAnswered(0));
}

}  // namespace
}  // namespace vintaro::test
