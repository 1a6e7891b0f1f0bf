// The listener's limits, each made small so that a hostile client passes it at once: connections, the time a request
// may take to arrive, the memory that bodies and answers hold, the slow lane's queue, and the framing of a body.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "base/files.h"
#include "localserver/http/body_spool.h"
#include "localserver/http/request_head.h"
#include "localserver/listener_fixture.h"
#include "support/in_child_process.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

using namespace std::chrono_literals;
using localserver::ListenerOptions;
using localserver::ReceiveTimes;
using localserver::Request;

constexpr ReceiveTimes kPatientReceiving{.head = 60s, .bodyGrace = 60s};

/// Sends `piece` every `everyMs` until the server answers or closes; then its answer.
ServerAnswer TrickleUntilAnswered(Connection& connection, std::string_view piece, int everyMs) {
    for (int waited = 0; waited < kPatienceMs; waited += everyMs) {
        if (connection.HasAnswered(everyMs)) return connection.Answer();
        if (!connection.Send(piece)) return connection.Answer();
    }
    return {};
}

/// Retries a little while the server closes the connections that a test has just closed.
bool AnswersOnceFreed(int port, const char* from) {
    for (int i = 0; i < 100; ++i) {
        Connection connection(port, from);
        connection.Send(Get("/now"));
        if (connection.Answer().status == 200) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::string Chunk(std::size_t bytes) {
    return fmt::format("{:x}\r\n{}\r\n", bytes, std::string(bytes, 'x'));
}

TEST_F(ListenerTest, AConnectionPastItsClientsShareOrTheTotalIsClosedAtOnce) {
    localserver::ListenerOptions options{.trustedProxies = localserver::TrustedProxies({"127.0.0.4"}),
                                         .maxConnections = 8,
                                         .maxConnectionsPerClient = 3,
                                         .idleSeconds = 60,
                                         .receiveTimes = kPatientReceiving};
    Restart(std::move(options));
    const int port = listener->Port();
    std::vector<std::unique_ptr<Connection>> held;
    const auto hold = [&](const char* from, int count) {
        for (int i = 0; i < count; ++i) held.push_back(std::make_unique<Connection>(port, from));
    };
    hold("127.0.0.1", 3);
    EXPECT_TRUE(Connection(port, "127.0.0.1").ClosedUnanswered()) << "past the client's share";
    // A trusted proxy's connections count only in the total.
    hold("127.0.0.4", 4);
    hold("127.0.0.2", 1);
    EXPECT_TRUE(Connection(port, "127.0.0.3").ClosedUnanswered()) << "past the total";

    // Those held were taken, not left waiting.
    for (const auto& connection : held) {
        connection->Send(Get("/now"));
        EXPECT_EQ(connection->Answer().status, 200);
    }
    held.clear();
    EXPECT_TRUE(AnswersOnceFreed(port, "127.0.0.1"));
    EXPECT_TRUE(AnswersOnceFreed(port, "127.0.0.3"));
    EXPECT_TRUE(Logged("connections per address"));
    EXPECT_TRUE(Logged("connections in all"));
}

TEST_F(ListenerTest, ManyConnectionsFromOneClientLeaveRoomForOthers) {
    std::vector<std::unique_ptr<Connection>> crowd;
    for (int i = 0; i < 300; ++i) crowd.push_back(std::make_unique<Connection>(listener->Port(), "127.0.0.1"));
    EXPECT_EQ(Ask(Get("/now"), "127.0.0.2")->Answer().status, 200);
    int refused = 0;
    for (const auto& connection : crowd) refused += connection->ClosedUnanswered(0) ? 1 : 0;
    EXPECT_GT(refused, 0);
}

TEST_F(ListenerTest, AHeadThatArrivesTooSlowlyIsAnsweredAndCut) {
    Restart({.idleSeconds = 60, .receiveTimes = {.head = 300ms, .bodyGrace = 60s}});
    const auto trickler = Ask("GET /now HTTP/1.1\r\nX-Slow: ");
    EXPECT_THAT(TrickleUntilAnswered(*trickler, "x", 50), IsWordedRefusal(408, "The request arrived too slowly"));
    EXPECT_TRUE(Logged("head time"));
}

TEST_F(ListenerTest, AHeadIsTakenOnceWholeHoweverManyPiecesItCameIn) {
    Restart({.idleSeconds = 120, .receiveTimes = kPatientReceiving});
    Connection connection(listener->Port());
    const std::string head = Get("/now", "User-Agent: a client that sends its head in small pieces\r\n");
    const int on = 1;
    setsockopt(connection.Descriptor(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Paced, so that each piece arrives apart, as over a slow link.
    for (std::size_t at = 0; at < head.size(); at += 2) {
        ASSERT_TRUE(connection.Send(std::string_view(head).substr(at, 2)));
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(connection.Answer().status, 200);
}

TEST_F(ListenerTest, AHeadPastWhatTheListenerTakesIsRefusedInTheServicesWords) {
    Restart({.idleSeconds = 120, .receiveTimes = kPatientReceiving});
    const std::string fill(40'000, 'a');
    EXPECT_THAT(Ask("GET /" + fill)->Answer(), IsWordedRefusal(414, std::string(localserver::kLongAddressAdvice)));
    EXPECT_THAT(Ask(Get("/now", "X-Fill: " + fill))->Answer(), IsWordedRefusal(431, "Header lines too large"));
    EXPECT_TRUE(Logged("head size"));
    // One that stops short of the bound is refused once its time is over, for its size rather than its time.
    Restart({.idleSeconds = 60, .receiveTimes = {.head = 300ms, .bodyGrace = 60s}});
    EXPECT_THAT(Ask(Get("/now", "X-Fill: " + fill.substr(0, 20'000)).substr(0, 20'000))->Answer(),
                IsWordedRefusal(431, "Header lines too large"));
}

TEST_F(ListenerTest, ABodyMayTakeAsLongAsItKeepsALeastRate) {
    Restart({.idleSeconds = 60, .receiveTimes = {.head = 500ms, .bodyGrace = 200ms, .minBodyBytesPerSecond = 2000}});
    // At four times the least rate, for five times the grace and twice the time for a head.
    constexpr std::size_t kBytes = 8000;
    const auto steady = Ask(Post("/large", fmt::format("Content-Length: {}\r\n", kBytes)));
    for (std::size_t sent = 0; sent < kBytes; sent += 400) {
        std::this_thread::sleep_for(50ms);
        steady->Send(std::string(400, 'x'));
    }
    const ServerAnswer arrived = steady->Answer();
    EXPECT_EQ(arrived.status, 200);
    EXPECT_EQ(arrived.json["bytes"].AsInt(), static_cast<int>(kBytes));

    // One that stalls is cut with an answer, declared or chunked, and so is one that stalls after a fast start,
    // which earns no more than the grace.
    for (const std::string& stalled : {Post("/large", "Content-Length: 100000\r\n", "0123456789"),
                                       Post("/large", "Transfer-Encoding: chunked\r\n", Chunk(10)),
                                       Post("/large", "Content-Length: 100000\r\n", std::string(60000, 'x'))}) {
        EXPECT_THAT(Ask(stalled)->Answer(), IsWordedRefusal(408, "The request arrived too slowly"))
            << stalled.substr(0, 80);
    }
    EXPECT_TRUE(Logged("body rate"));
}

TEST_F(ListenerTest, AtTheShippedFiguresARequestThatArrivesTooSlowlyIsAnsweredBeforeItIsIdle) {
    const ListenerOptions shipped;
    const std::chrono::seconds idle(shipped.idleSeconds);
    EXPECT_LT(shipped.receiveTimes.head, idle);
    EXPECT_LT(shipped.receiveTimes.bodyGrace, idle);

    // The fixture's listener has the shipped figures. Each stalls after a start, well ahead of the least rate.
    std::vector<std::unique_ptr<Connection>> stalled;
    stalled.push_back(Ask("POST /large HTTP/1.1\r\nX-Slow: "));
    stalled.push_back(Ask(Post("/large", "Content-Length: 400000\r\n", std::string(200000, 'x'))));
    stalled.push_back(Ask(Post("/large", "Transfer-Encoding: chunked\r\n", Chunk(200000))));
    const int patienceMs = static_cast<int>(std::chrono::milliseconds(3 * idle).count());
    for (const auto& connection : stalled) {
        EXPECT_THAT(connection->Answer(patienceMs), IsRefused(408, "The request arrived too slowly"));
    }
    EXPECT_TRUE(Logged("head time"));
    EXPECT_TRUE(Logged("body rate"));
    EXPECT_FALSE(Logged("idle time"));
}

TEST_F(ListenerTest, ATransferCodingOtherThanChunkedIsRefusedAtOnce) {
    for (const char* coding : {"gzip", "gzip, chunked", "chunked, gzip", "identity", "chunked ", "chunked\t"}) {
        EXPECT_THAT(Ask(Post("/large", fmt::format("Transfer-Encoding: {}\r\n", coding), "abc"))->Answer(),
                    IsRefused(501, "Unsupported transfer coding"))
            << coding;
    }
    EXPECT_TRUE(service.Seen().empty());
}

TEST_F(ListenerTest, AConnectionThroughWhichNothingPassesIsClosed) {
    Restart({.idleSeconds = 1, .receiveTimes = kPatientReceiving});
    EXPECT_TRUE(Connection(listener->Port()).ClosedUnanswered());
}

/// The files that bodies wait in.
std::size_t SpooledFiles(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

/// What those files hold, once it has come to `bytes`, or after a while.
std::size_t SpooledBytesOnceThere(const std::string& folder, std::size_t bytes) {
    std::size_t held = 0;
    for (int i = 0; i < 500 && held != bytes; ++i) {
        if (i > 0) std::this_thread::sleep_for(20ms);
        held = 0;
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(folder)) held += file.file_size(error);
    }
    return held;
}

/// Waits while the server ends the requests that a test has just ended, whose files go on a thread of the spool's.
bool SpoolEmptiesSoon(const std::string& folder) {
    return Eventually([&] { return SpooledFiles(folder) == 0; });
}

/// Of varied bytes, so that a body read back out of order or in part shows.
std::string Varied(std::size_t bytes) {
    std::string text(bytes, ' ');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

TEST_F(ListenerTest, AConnectionThatItsClientResetCountsNoLongerThoughItsRequestStillWaits) {
    Restart({.maxConnections = 8, .maxConnectionsPerClient = 3, .slowWorkers = 1});
    const auto busy = Ask(Get("/slow/held"), "127.0.0.2");
    ASSERT_TRUE(service.AwaitHeld(1));
    std::vector<std::unique_ptr<Connection>> reset;
    for (const char* path : {"/slow/r1", "/slow/r2", "/slow/r3"}) {
        reset.push_back(Ask(Get(path), "127.0.0.1"));
        ASSERT_TRUE(service.AwaitQueued(path));
    }
    for (const auto& connection : reset) connection->Abort();
    EXPECT_EQ(Ask(Get("/now"), "127.0.0.1")->Answer().status, 200) << "past the client's share";
    // And in all, from clients that reset theirs.
    for (const char* from :
         {"127.0.0.3", "127.0.0.3", "127.0.0.4", "127.0.0.4", "127.0.0.5", "127.0.0.5", "127.0.0.6"}) {
        const std::string path = fmt::format("/slow/{}", reset.size());
        reset.push_back(Ask(Get(path), from));
        ASSERT_TRUE(service.AwaitQueued(path));
    }
    for (const auto& connection : reset) connection->Abort();
    EXPECT_EQ(Ask(Get("/now"), "127.0.0.7")->Answer().status, 200) << "past the total";
    EXPECT_FALSE(Logged("connections in all"));
    EXPECT_FALSE(Logged("connections per address"));
    service.Release();
    EXPECT_EQ(busy->Answer().status, 200);
}

TEST_F(ListenerTest, LargeBodiesWaitOnDiskAndHoldNoMemoryUntilTheirRequestRuns) {
    const std::string left = JoinPath(spool.Path(), "body-left");
    ASSERT_TRUE(TryWriteFile(left, "from a run that ended"));
    // Far less memory than the bodies that wait.
    Restart({.receiveTimes = kPatientReceiving,
             .memoryBytes = 48 << 10,
             .smallBodyBytes = 4 << 10,
             .spoolBytesPerClient = 50 << 10});
    EXPECT_FALSE(FileExists(left)) << "left from an earlier run";

    std::vector<std::unique_ptr<Connection>> stalled;
    for (const char* from : {"127.0.0.1", "127.0.0.2", "127.0.0.3"}) {
        stalled.push_back(Ask(Post("/large", "Content-Length: 40000\r\n", std::string(30000, 'x')), from));
    }
    const std::string whole = Varied(40000);
    const auto chunked = Ask(Post("/large", "Transfer-Encoding: chunked\r\n"), "127.0.0.4");
    for (std::size_t start = 0; start < whole.size(); start += 1000) {
        chunked->Send(fmt::format("{:x}\r\n{}\r\n", 1000, whole.substr(start, 1000)));
    }
    chunked->Send("0\r\n\r\n");
    const ServerAnswer arrived = chunked->Answer();
    EXPECT_EQ(arrived.status, 200);
    ASSERT_EQ(service.Seen().size(), 1);
    EXPECT_EQ(service.Seen()[0].body, whole);
    EXPECT_EQ(SpooledBytesOnceThere(spool.Path(), 90000), 90000) << "the stalled bodies";
    EXPECT_EQ(SpooledFiles(spool.Path()), 3);
    for (const auto& connection : stalled) EXPECT_FALSE(connection->HasAnswered(0));

    // A body's file goes with its request, however it ends.
    stalled.clear();
    EXPECT_TRUE(SpoolEmptiesSoon(spool.Path()));
    const auto cut = Ask(Post("/large", "Transfer-Encoding: chunked\r\n"));
    EXPECT_THAT(TrickleUntilAnswered(*cut, Chunk(1024), 5),
                IsRefused(503, "The server is busy; try again in a minute"));
    EXPECT_TRUE(SpoolEmptiesSoon(spool.Path()));
}

/// A writer that the test holds at its next turn, as the disk's write-back would.
struct StuckDisk {
    std::mutex mutex;
    std::condition_variable changed;
    bool stuck = true;
    int turns = 0;

    std::function<void()> Hook(const std::shared_ptr<StuckDisk>& self) {
        return [self] {
            std::unique_lock lock(self->mutex);
            ++self->turns;
            self->changed.notify_all();
            self->changed.wait(lock, [&] { return !self->stuck; });
        };
    }
    bool AwaitTurn() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(kPatienceMs), [&] { return turns > 0; });
    }
    void Free() {
        const std::lock_guard lock(mutex);
        stuck = false;
        changed.notify_all();
    }
};

TEST_F(ListenerTest, BodiesGoToTheDiskOffTheNetworkThreadWhichAnswersWhileTheDiskIsStuck) {
    const auto disk = std::make_shared<StuckDisk>();
    Restart({.receiveTimes = kPatientReceiving, .smallBodyBytes = 4 << 10, .spoolBeforeWrite = disk->Hook(disk)});
    // Far more than may wait for the writer, so that its sender is held back rather than the body held in memory.
    const std::string whole = Varied(std::size_t{48} << 20);
    Connection upload(listener->Port(), "127.0.0.2");
    std::thread sending(
        [&] { upload.Send(Post("/large", fmt::format("Content-Length: {}\r\n", whole.size()), whole)); });
    ASSERT_TRUE(disk->AwaitTurn());
    EXPECT_EQ(Ask(Get("/now"))->Answer().status, 200);
    EXPECT_EQ(Ask(Post("/ordinary", "Content-Length: 2\r\n", "{}"))->Answer().status, 200);
    EXPECT_TRUE(service.SeenPaths() == std::vector<std::string>({"/now", "/ordinary"}));

    disk->Free();
    sending.join();
    EXPECT_EQ(upload.Answer().status, 200);
    const std::vector<Request> seen = service.Seen();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen.back().body == whole);
}

TEST_F(ListenerTest, AnswersOnDiskAreReadOffTheNetworkThreadWhichAnswersWhileTheDiskIsStuck) {
    const auto disk = std::make_shared<StuckDisk>();
    Restart({.answerBeforeRead = disk->Hook(disk)});
    // The listener waits for the reads under way when it stops.
    const std::shared_ptr<void> freeAtTheEnd(nullptr, [&](void*) { disk->Free(); });
    const TempDir folder;
    const std::string picture = JoinPath(folder.Path(), "picture");
    ASSERT_TRUE(TryWriteFile(picture, Varied(kBigAnswerBytes)));
    service.ServeFile(picture);
    // One that the server wrote to its spool, and one of its own files.
    const auto spooled = Ask(Get("/big"));
    const auto own = Ask(Get("/file"));
    ASSERT_TRUE(disk->AwaitTurn());
    EXPECT_EQ(Ask(Get("/now"))->Answer().status, 200);
    EXPECT_EQ(Ask(Get("/ordinary"))->Answer().status, 200);

    disk->Free();
    EXPECT_EQ(spooled->Answer().body, std::string(kBigAnswerBytes, 'x'));
    EXPECT_TRUE(own->Answer().body == Varied(kBigAnswerBytes));
}

TEST_F(ListenerTest, ABodyHeldBackByTheDiskKeepsItsLeastRateOnceItGoesOn) {
    const auto disk = std::make_shared<StuckDisk>();
    Restart({.idleSeconds = 60,
             .receiveTimes = {.head = 60s, .bodyGrace = 500ms, .minBodyBytesPerSecond = 1000},
             .smallBodyBytes = 4 << 10,
             .spoolBeforeWrite = disk->Hook(disk)});
    const std::shared_ptr<void> freeAtTheEnd(nullptr, [&](void*) { disk->Free(); });
    // More than may wait for the writer, so that the body is held back, and then nothing more.
    const std::size_t sent = 2 * localserver::BodySpool::kQueuedBytesPerBody;
    const auto upload = Ask(Post("/large", fmt::format("Content-Length: {}\r\n", 4 * sent), std::string(sent, 'x')));
    ASSERT_TRUE(disk->AwaitTurn());
    // Held back for far longer than its grace, which counts for nothing.
    EXPECT_FALSE(upload->HasAnswered(1'000));
    disk->Free();
    EXPECT_THAT(upload->Answer(), IsWordedRefusal(408, "The request arrived too slowly"));
    EXPECT_TRUE(Logged("body rate"));
}

TEST_F(ListenerTest, AReaderThatPausesForLessThanTheIdleTimeIsNotCut) {
    Restart({.idleSeconds = 1});
    Connection reader(listener->Port(), nullptr, 4096);
    ASSERT_TRUE(reader.Send(Get("/big")));
    // Pauses that last twice the idle time in all, each shorter than it.
    std::string text = reader.Arrived();
    for (int pause = 0; pause < 4; ++pause) {
        std::this_thread::sleep_for(600ms);
        text += reader.Arrived();
    }
    text += reader.Text();
    EXPECT_TRUE(text.ends_with("\r\n\r\n" + std::string(kBigAnswerBytes, 'x'))) << text.size() << " bytes";
    EXPECT_FALSE(Logged("idle time"));
}

TEST_F(ListenerTest, BodiesOnDiskHoldOneClientsShareApartFromTheTotal) {
    Restart({.receiveTimes = kPatientReceiving,
             .smallBodyBytes = 4 << 10,
             .spoolBytesPerClient = 40 << 10,
             .strangersSpoolBytes = 100 << 10});
    const auto stall = [&](std::size_t bytes, const char* from) {
        return Ask(Post("/large", "Content-Length: 40000\r\n", std::string(bytes, 'x')), from);
    };
    const auto fill = [&](std::size_t bytes, const char* from) {
        return Ask(Post("/large", fmt::format("Content-Length: {}\r\n", bytes), std::string(bytes, 'x')), from)
            ->Answer();
    };
    // Each client's stalled bodies count together, as they arrive, and not what they declare.
    std::vector<std::unique_ptr<Connection>> stalled;
    stalled.push_back(stall(20000, "127.0.0.1"));
    stalled.push_back(stall(15000, "127.0.0.1"));
    stalled.push_back(stall(30000, "127.0.0.2"));
    ASSERT_EQ(SpooledBytesOnceThere(spool.Path(), 65000), 65000);
    // With room left in all, the first client's share is full; another client's body fits.
    EXPECT_THAT(fill(10000, "127.0.0.1"), IsRefused(503, "The server is busy; try again in a minute"));
    EXPECT_TRUE(fill(10000, "127.0.0.3").Ok());
    // The total is full for a client well within its share.
    stalled.push_back(stall(30000, "127.0.0.3"));
    ASSERT_EQ(SpooledBytesOnceThere(spool.Path(), 95000), 95000);
    EXPECT_THAT(fill(10000, "127.0.0.4"), IsRefused(503, "The server is busy; try again in a minute"));
    // A declared length past the share is refused before it is read.
    EXPECT_THAT(Ask(Post("/large", "Content-Length: 50000\r\n"), "127.0.0.5")->Answer(),
                IsRefused(503, "The server is busy; try again in a minute"));
    EXPECT_TRUE(Logged("disk for bodies"));

    // Room comes back once a stalled one has gone.
    stalled.front()->Close();
    bool fits = false;
    for (int i = 0; i < 100 && !fits; ++i) {
        fits = fill(20000, "127.0.0.1").Ok();
        if (!fits) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(fits);
}

TEST_F(ListenerTest, AStrangerIsRefusedAtTheHeadAndStrangersBodiesLeaveTheRoomOfKnownSenders) {
    Restart({.receiveTimes = kPatientReceiving,
             .smallBodyBytes = 4 << 10,
             .spoolBytes = 100 << 10,
             .spoolBytesPerClient = 40 << 10,
             .strangersSpoolBytes = 60 << 10});
    const std::string known = fmt::format("Authorization: {}\r\n", HeldService::kKnownSender);
    // Answered before a byte of the body is sent, and without the go-ahead that the client waits for.
    for (const char* authorization : {"", "Authorization: Bearer made-up\r\n"}) {
        const auto refused =
            Ask(Post("/known", fmt::format("{}Content-Length: 40000\r\nExpect: 100-continue\r\n", authorization)));
        const std::string text = refused->Text();
        EXPECT_TRUE(text.starts_with("HTTP/1.1 401 ")) << text;
        EXPECT_EQ(text.find("HTTP/1.1", 1), std::string::npos) << text;
    }
    const auto admitted = Ask(Post("/known", known + "Content-Length: 40000\r\nExpect: 100-continue\r\n"));
    EXPECT_THAT(admitted->Arrived(), testing::StartsWith("HTTP/1.1 100 Continue"));
    admitted->Close();

    // Strangers' stalled bodies fill their own bound, which then refuses theirs alone.
    std::vector<std::unique_ptr<Connection>> stalled;
    for (const char* from : {"127.0.0.1", "127.0.0.2"}) {
        stalled.push_back(Ask(Post("/large", "Content-Length: 40000\r\n", std::string(30000, 'x')), from));
    }
    ASSERT_EQ(SpooledBytesOnceThere(spool.Path(), 60000), 60000);
    const std::string body(20000, 'x');
    const std::string length = fmt::format("Content-Length: {}\r\n", body.size());
    EXPECT_THAT(Ask(Post("/large", length, body), "127.0.0.3")->Answer(),
                IsRefused(503, "The server is busy; try again in a minute"));
    const ServerAnswer answer = Ask(Post("/known", known + length, body), "127.0.0.1")->Answer();
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json["bytes"].AsInt(), 20000);
}

TEST_F(ListenerTest, BodiesOnDiskLeaveTheirShareOfTheDiskFree) {
    // A disk of 100 KB, on which the spool must leave 60 KB free, and which only the spool's files take.
    const std::string folder = spool.Path();
    const auto freeDisk = [folder]() -> std::optional<std::uint64_t> {
        std::uint64_t held = 0;
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(folder, error)) held += file.file_size(error);
        return 100'000 - held;
    };
    Restart({.receiveTimes = kPatientReceiving,
             .smallBodyBytes = 4 << 10,
             .spoolLeavesFree = 60'000,
             .spoolFreeDisk = freeDisk});
    const auto stalled = Ask(Post("/large", "Content-Length: 40000\r\n", std::string(30000, 'x')), "127.0.0.1");
    ASSERT_EQ(SpooledBytesOnceThere(folder, 30000), 30000);
    const auto send = [&](std::size_t bytes, const char* from) {
        return Ask(Post("/large", fmt::format("Content-Length: {}\r\n", bytes), std::string(bytes, 'x')), from)
            ->Answer();
    };
    // As the server answers whatever would store past the floor, so that the game waits for room rather than send
    // ever smaller parts of the body.
    EXPECT_THAT(send(20000, "127.0.0.2"), IsRefused(507, "The server has no room to store more"))
        << "well within the spool's bounds";
    EXPECT_TRUE(Logged("free disk floor"));
    EXPECT_FALSE(Logged("disk for bodies"));
    EXPECT_TRUE(send(5000, "127.0.0.3").Ok());
}

TEST_F(ListenerTest, ABodyCountsInTheMemoryWhileItsRequestRuns) {
    Restart({.memoryBytes = 56 << 10, .memoryBytesPerClient = 24 << 10, .smallBodyBytes = 4 << 10});
    const auto send = [&](std::size_t bytes, const char* from) {
        return Ask(Post("/large", fmt::format("Content-Length: {}\r\n", bytes), std::string(bytes, 'x')), from);
    };
    EXPECT_THAT(send(30000, "127.0.0.1")->Answer(), IsRefused(503, "The server is busy; try again in a minute"))
        << "past the client's share";
    EXPECT_TRUE(Logged("memory for bodies"));
    const ServerAnswer fits = send(20000, "127.0.0.1")->Answer();
    EXPECT_EQ(fits.status, 200);
    EXPECT_EQ(fits.json["bytes"].AsInt(), 20000);

    // Held while they run, two such bodies of others pass the total.
    std::vector<std::unique_ptr<Connection>> held;
    for (const char* from : {"127.0.0.2", "127.0.0.3"}) {
        held.push_back(Ask(Post("/large/held", "Content-Length: 20000\r\n", std::string(20000, 'x')), from));
    }
    ASSERT_TRUE(service.AwaitHeld(2));
    EXPECT_THAT(send(20000, "127.0.0.4")->Answer(), IsRefused(503, "The server is busy; try again in a minute"))
        << "past the total";
    service.Release();
    for (const auto& connection : held) EXPECT_EQ(connection->Answer().status, 200);
}

/// A slow reader: all but a sliver of the answer stays with the server.
std::unique_ptr<Connection> SlowReader(int port, const char* path, const char* from) {
    auto connection = std::make_unique<Connection>(port, from, 4096);
    connection->Send(Get(path));
    EXPECT_TRUE(connection->HasAnswered(kPatienceMs));
    return connection;
}

TEST_F(ListenerTest, LargeAnswersWaitOnDiskAndHoldNoMemoryWhileTheyAreRead) {
    Restart({.memoryBytes = 20 << 20, .memoryBytesPerClient = 12 << 20});
    const int port = listener->Port();
    std::vector<std::unique_ptr<Connection>> readers;
    for (const char* from : {"127.0.0.1", "127.0.0.1", "127.0.0.2"}) readers.push_back(SlowReader(port, "/big", from));
    EXPECT_EQ(SpooledFiles(spool.Path()), 3);
    // Far more than the memory left beside the unread answers, were they held there.
    const ServerAnswer body =
        Ask(Post("/large", "Content-Length: 12000000\r\n", std::string(12'000'000, 'x')), "127.0.0.3")->Answer();
    EXPECT_EQ(body.status, 200);
    EXPECT_EQ(body.json["bytes"].AsInt(), 12'000'000);

    // Files that the server keeps are sent from where they are, and hold neither memory nor the spool.
    const TempDir folder;
    const std::string picture = JoinPath(folder.Path(), "picture");
    ASSERT_TRUE(TryWriteFile(picture, std::string(kBigAnswerBytes, 'p')));
    service.ServeFile(picture);
    std::vector<std::unique_ptr<Connection>> fileReaders;
    for (int i = 0; i < 3; ++i) fileReaders.push_back(SlowReader(port, "/file", "127.0.0.3"));
    EXPECT_EQ(SpooledFiles(spool.Path()), 3);
    for (const auto& connection : fileReaders) {
        const ServerAnswer answer = connection->Answer();
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, std::string(kBigAnswerBytes, 'p'));
    }

    for (const auto& connection : readers) {
        const ServerAnswer read = connection->Answer();
        EXPECT_EQ(read.status, 200);
        EXPECT_EQ(read.body, std::string(kBigAnswerBytes, 'x'));
    }
    readers.clear();
    EXPECT_TRUE(SpoolEmptiesSoon(spool.Path())) << "an answer's file goes once it has left";
}

TEST_F(ListenerTest, AClientThatReadsItsAnswerSlowlyIsNotCutWhileItReads) {
    // An idle time far shorter than the kernel's send buffer takes to empty at the reader's pace.
    Restart({.idleSeconds = 1});
    Connection reader(listener->Port(), nullptr, 4096);
    ASSERT_TRUE(reader.Send(Get("/big")));
    const std::string text = reader.ReadSlowly(16 << 10, 5ms);
    EXPECT_TRUE(text.ends_with("\r\n\r\n" + std::string(kBigAnswerBytes, 'x'))) << text.size() << " bytes";
    EXPECT_FALSE(Logged("idle time"));

    // A reader that takes nothing is idle, though its answer is still being sent.
    Connection stalled(listener->Port(), nullptr, 4096);
    ASSERT_TRUE(stalled.Send(Get("/big")));
    ASSERT_TRUE(stalled.HasAnswered(kPatienceMs));
    for (int i = 0; i < 500 && !Logged("idle time"); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(Logged("idle time"));
    EXPECT_LT(stalled.Text().size(), kBigAnswerBytes);
}

/// Each lane has answered, and every other thread waits in the kernel, so that the listener's threads have all begun:
/// a thread's first steps check its type under the sanitizers, which takes a descriptor or two of its own, and would
/// fail once the test has left the process none.
void AskEveryLane(int port) {
    for (const char* path : {"/now", "/ordinary", "/slow"}) {
        Connection connection(port);
        connection.Send(Get(path));
        connection.Answer();
    }
    const std::string self = std::to_string(gettid());
    for (int look = 0; look < 1000; ++look) {
        bool waiting = true;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            if (task.path().filename() == self) continue;
            const std::optional<std::string> stat = TryReadFile(task.path() / "stat");
            // The state follows the name, which is in parentheses.
            const std::size_t name = stat ? stat->rfind(')') : std::string::npos;
            if (name != std::string::npos && name + 2 < stat->size() && (*stat)[name + 2] == 'R') waiting = false;
        }
        if (waiting) return;
        std::this_thread::sleep_for(5ms);
    }
}

TEST_F(ListenerTest, AnAnswerOnDiskIsSentFromTheFileItWasWrittenTo) {
    InChildProcess([&] {
        AskEveryLane(listener->Port());
        rlimit before{};
        getrlimit(RLIMIT_NOFILE, &before);
        Connection connection(listener->Port());
        connection.Send(Get("/big-at-the-last-descriptor"));
        // Its file takes the last descriptor, so that opening it again to send it would fail.
        const ServerAnswer answer = connection.Answer();
        setrlimit(RLIMIT_NOFILE, &before);
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(answer.body == std::string(kBigAnswerBytes, 'x')) << "not whole";
        EXPECT_TRUE(SpoolEmptiesSoon(spool.Path())) << "its file left";
    });
}

TEST_F(ListenerTest, ConnectionsAreAcceptedAgainOnceWaitingForThemHasFailed) {
    InChildProcess([&] {
        AskEveryLane(listener->Port());
        rlimit before{};
        getrlimit(RLIMIT_NOFILE, &before);
        // Its socket made first. With one file at most, the accepting thread cannot take the connection, and then
        // cannot wait on its two descriptors.
        Connection connection(listener->Port(), nullptr, 0, Connection::Later);
        rlimit one = before;
        one.rlim_cur = 1;
        setrlimit(RLIMIT_NOFILE, &one);
        connection.Connect();
        for (int i = 0; i < 500 && !log.Contains("waiting for connections failed"); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        const bool failed = log.Contains("waiting for connections failed");
        setrlimit(RLIMIT_NOFILE, &before);
        EXPECT_TRUE(failed);
        connection.Send(Get("/now"));
        EXPECT_EQ(connection.Answer().status, 200);
    });
}

TEST_F(ListenerTest, TheListenerStopsWhileWaitingForConnectionsFails) {
    InChildProcess([&] {
        AskEveryLane(listener->Port());
        Connection connection(listener->Port(), nullptr, 0, Connection::Later);
        rlimit before{};
        getrlimit(RLIMIT_NOFILE, &before);
        rlimit one = before;
        one.rlim_cur = 1;
        setrlimit(RLIMIT_NOFILE, &one);
        connection.Connect();
        for (int i = 0; i < 500 && !log.Contains("waiting for connections failed"); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        // A listener that never stops ends the child here, unanswered.
        alarm(10);
        listener.reset();
        setrlimit(RLIMIT_NOFILE, &before);
        EXPECT_TRUE(log.Contains("waiting for connections failed"));
    });
}

TEST_F(ListenerTest, AnswersOnDiskHoldOneClientsShareApartFromTheTotal) {
    // Too little memory for an answer that finds no room on disk.
    Restart({.memoryBytes = 4 << 20,
             .memoryBytesPerClient = 4 << 20,
             .answerSpoolBytes = 20 << 20,
             .answerSpoolBytesPerClient = 12 << 20});
    const int port = listener->Port();
    const auto first = SlowReader(port, "/big", "127.0.0.1");
    EXPECT_THAT(SlowReader(port, "/big", "127.0.0.1")->Answer(),
                IsRefused(503, "The server is busy; try again in a minute"))
        << "past the client's share";
    EXPECT_TRUE(Logged("disk for answers"));
    EXPECT_TRUE(Logged("memory for answers"));
    const auto second = SlowReader(port, "/big", "127.0.0.2");
    EXPECT_EQ(SlowReader(port, "/big", "127.0.0.3")->Answer().status, 503) << "past the total";

    // Room comes back once an answer has left.
    const ServerAnswer read = first->Answer();
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body.size(), kBigAnswerBytes);
    bool fits = false;
    for (int i = 0; i < 100 && !fits; ++i) {
        fits = SlowReader(port, "/big", "127.0.0.3")->Answer().Ok();
        if (!fits) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(fits);
}

TEST_F(ListenerTest, AnAnswerThatFindsNoRoomOnDiskIsHeldInMemoryUntilItHasLeft) {
    Restart({.memoryBytes = 20 << 20, .memoryBytesPerClient = 12 << 20, .answerSpoolBytesPerClient = 4 << 20});
    const int port = listener->Port();
    const auto first = SlowReader(port, "/big", "127.0.0.1");
    EXPECT_EQ(SpooledFiles(spool.Path()), 0);
    EXPECT_THAT(SlowReader(port, "/big", "127.0.0.1")->Answer(),
                IsRefused(503, "The server is busy; try again in a minute"))
        << "past the client's share of the memory";
    const auto second = SlowReader(port, "/big", "127.0.0.2");
    EXPECT_EQ(SlowReader(port, "/big", "127.0.0.3")->Answer().status, 503) << "past the total";
    EXPECT_TRUE(Logged("memory for answers"));
    const ServerAnswer read = first->Answer();
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, std::string(kBigAnswerBytes, 'x'));
}

TEST_F(ListenerTest, TheSlowLaneTakesClientsInTurnAndEachOnlySoManyWaiting) {
    Restart({.slowWorkers = 1, .maxSlowWaitingPerClient = 3});
    std::vector<std::unique_ptr<Connection>> asked;
    asked.push_back(Ask(Get("/slow/held"), "127.0.0.1"));
    ASSERT_TRUE(service.AwaitHeld(1));
    for (const char* path : {"/slow/a1", "/slow/a2", "/slow/a3"}) {
        asked.push_back(Ask(Get(path), "127.0.0.1"));
        // So that they wait in this order.
        ASSERT_TRUE(service.AwaitQueued(path));
    }
    EXPECT_THAT(Ask(Get("/slow/a4"), "127.0.0.1")->Answer(),
                IsRefused(429, "Too many requests at once; try again in a minute"));
    asked.push_back(Ask(Get("/slow/b1"), "127.0.0.2"));
    ASSERT_TRUE(service.AwaitQueued("/slow/b1"));
    service.Release();
    for (const auto& connection : asked) EXPECT_EQ(connection->Answer().status, 200);
    EXPECT_EQ(service.SeenPaths(),
              (std::vector<std::string>{"/slow/held", "/slow/a1", "/slow/b1", "/slow/a2", "/slow/a3"}));
    EXPECT_TRUE(Logged("waiting requests per address"));
}

TEST_F(ListenerTest, AClientThatHalfClosesIsAnsweredAndItsRequestCarriedOut) {
    for (const std::string& request :
         {Get("/now"), Get("/ordinary"), Get("/slow/x"), Post("/ordinary/body", "Content-Length: 2\r\n", "{}")}) {
        const auto connection = Ask(request);
        connection->HalfClose();
        EXPECT_EQ(connection->Answer().status, 200) << request;
    }
    EXPECT_EQ(service.SeenPaths(), (std::vector<std::string>{"/now", "/ordinary", "/slow/x", "/ordinary/body"}));
    EXPECT_EQ(service.Gone(), std::vector<bool>(4, false));
}

/// Framings whose end of the body would be a guess, refused with one 400 whether the library or the listener reads
/// them first.
constexpr const char* kUncertainFramings[]{
    "Content-Length: 2\r\nContent-Length: 3\r\n",
    "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n",
    "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n",
    "Content-Length: -1\r\n",
    "Content-Length: +2\r\n",
    "Content-Length: 0x2\r\n",
    "Content-Length: 2, 2\r\n",
    "Content-Length: 2 \r\n",
    "Content-Length: 18446744073709551616\r\n",
    "Content-Length: 100000000000000000000000\r\n",
    "Host: 127.0.0.1\r\ncontent-length: +2\r\n",
    // Lines ended by a line feed alone, as the library reads them too.
    "Content-Length: +2\n\r\n",
    "Content-Length: +2\n\n",
    // Folded lines, which the library joins to the name of the line before them, or to its value, though only with
    // blanks.
    "Content-Length:\r\n 2\r\n",
    "Content-Length: 2\r\n\t\r\n",
    "Transfer-Encoding: chunked\r\n \r\n",
    "Content-Length: 1\r\n\t2\r\n",
    "X-Before: 1\r\n Content-Length: 2\r\n",
    "Transfer-Encoding:\r\n chunked\r\n",
    "Transfer-Encoding: chun\r\n ked\r\n",
    "X-Before: 1\r\n Transfer-Encoding: chunked\r\n",
};

TEST_F(ListenerTest, ABodyOfUncertainLengthIsRefusedAndNotCarriedOut) {
    // A head in more pieces than are looked at is looked at again at the end of its time.
    Restart({.receiveTimes = {.head = 1s}});
    // One answer, and the connection closed, however the head is cut into pieces on its way.
    for (const char* lines : kUncertainFramings) {
        for (const bool bytewise : {false, true}) {
            Connection connection(listener->Port());
            const std::string request = Post("/ordinary", lines, "{}");
            bytewise ? connection.SendBytewise(request) : connection.Send(request);
            const std::string text = connection.Text();
            EXPECT_TRUE(text.starts_with("HTTP/1.1 400 ")) << lines << bytewise << text;
            EXPECT_EQ(text.find("HTTP/1.1", 1), std::string::npos) << lines << bytewise << text;
            EXPECT_TRUE(text.ends_with(R"({"detail":"Malformed request"})")) << lines << bytewise << text;
        }
    }
    // HTTP/1.0 has no chunked bodies.
    const std::string old =
        Ask("POST /ordinary HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n")->Text();
    EXPECT_TRUE(old.starts_with("HTTP/1.1 400 ")) << old;
    EXPECT_EQ(old.find("HTTP/1.1", 1), std::string::npos) << old;
    EXPECT_EQ(Ask(Post("/ordinary", "Content-Length: 2\r\nContent-Length: 2\r\n", "{}"))->Answer().status, 200);
    EXPECT_EQ(service.SeenPaths(), std::vector<std::string>{"/ordinary"});
}

}  // namespace
}  // namespace vintaro::test
