// The HTTP layer against clients that are slow, idle, hostile or gone, and its lanes against one another.
#include "localserver/http/listener.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <latch>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <tuple>

#include <sched.h>
#include <sys/resource.h>

#include "base/files.h"
#include "localserver/http/lane_workers.h"
#include "localserver/http/request_head.h"
#include "localserver/listener_fixture.h"
#include "platform/desktop/process.h"
#include "support/in_child_process.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

using localserver::Request;

constexpr int kTricklers = 50;
constexpr int kIdlers = 50;
constexpr std::array kCrowdAddresses{"127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14"};

/// Clients that each began a request and go on sending it a byte at a time, and clients that send nothing, from a few
/// addresses each.
struct SlowCrowd {
    explicit SlowCrowd(int port) {
        const auto from = [](int i) { return kCrowdAddresses[i % kCrowdAddresses.size()]; };
        for (int i = 0; i < kTricklers; ++i) {
            tricklers.push_back(std::make_unique<Connection>(port, from(i)));
            tricklers.back()->Send("GET /health HTTP/1.1\r\nX");
        }
        for (int i = 0; i < kIdlers; ++i) idlers.push_back(std::make_unique<Connection>(port, from(i)));
    }

    void Trickle() {
        for (const auto& trickler : tricklers) trickler->Send("x");
    }

    std::vector<std::unique_ptr<Connection>> tricklers;
    std::vector<std::unique_ptr<Connection>> idlers;
};

TEST(SlowLane, HasACoreLessThanTheServerMayRunOnFromTwoToEight) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &all)) cores.push_back(core);
    }
    const auto expected = [](std::size_t cores) { return std::clamp<std::size_t>(cores, 3, 9) - 1; };
    for (const std::size_t allowed : {std::size_t{1}, std::size_t{4}, cores.size()}) {
        if (allowed > cores.size()) continue;
        // On a thread of its own, so that this one keeps all its cores.
        std::size_t workers = 0;
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t i = 0; i < allowed; ++i) CPU_SET(cores[i], &some);
            if (sched_setaffinity(0, sizeof(some), &some) == 0) workers = localserver::SlowLaneWorkers();
        }).join();
        EXPECT_EQ(workers, expected(allowed)) << allowed << " cores";
    }
}

TEST(LaneWorkers, GiveBackFreedMemoryFromManyThreadsAtOnceInAFreshProcess) {
    // The heap is set up for it on the first call, which each fresh process makes anew.
    for (int run = 0; run < 20; ++run) {
        InChildProcess([] {
            constexpr int kThreads = 8;
            std::latch ready(kThreads);
            std::vector<std::jthread> threads;
            for (int i = 0; i < kThreads; ++i) {
                threads.emplace_back([&] {
                    ready.arrive_and_wait();
                    localserver::GiveBackFreedMemory();
                });
            }
        });
    }
}

TEST_F(ListenerTest, EachLaneAnswersWhileTheOthersAreFull) {
    const int slowWorkers = static_cast<int>(localserver::SlowLaneWorkers());
    std::vector<std::unique_ptr<Connection>> held;
    // From a client each, so that however many wait before the workers take them, none passes its client's cap.
    std::vector<std::string> clients;
    for (int i = 0; i <= slowWorkers; ++i) clients.push_back(fmt::format("127.0.0.{}", 20 + i));
    for (const std::string& client : clients) held.push_back(Ask(Get("/slow/held"), client.c_str()));
    ASSERT_TRUE(service.AwaitHeld(slowWorkers));
    EXPECT_EQ(Ask(Get("/ordinary"))->Answer().status, 200);

    for (int i = 0; i < 20; ++i) held.push_back(Ask(Get("/ordinary/held")));
    ASSERT_TRUE(service.AwaitHeld(slowWorkers + 1));
    EXPECT_EQ(Ask(Get("/now"))->Answer().status, 200);

    service.Release();
    for (const auto& connection : held) EXPECT_EQ(connection->Answer().status, 200);
}

TEST_F(ListenerTest, TheHashingLaneRunsBehindTheOthers) {
    const int own = getpriority(PRIO_PROCESS, 0);
    if (own >= 19) GTEST_SKIP() << "already at the lowest priority";
    EXPECT_EQ(Ask(Get("/slow"))->Answer().status, 200);
    EXPECT_EQ(Ask(Get("/ordinary"))->Answer().status, 200);
    const std::map<std::string, int> niceness = service.Niceness();
    EXPECT_EQ(niceness.at("/slow"), std::min(own + localserver::kSlowLaneNiceness, 19));
    EXPECT_EQ(niceness.at("/ordinary"), own);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), own);
}

TEST_F(ListenerTest, EachWorkerThatServedRestsWhenItsLaneIsIdle) {
    std::vector<std::unique_ptr<Connection>> held;
    for (std::size_t i = 0; i < localserver::SlowLaneWorkers(); ++i) held.push_back(Ask(Get("/slow/held")));
    held.push_back(Ask(Get("/ordinary")));
    ASSERT_TRUE(service.AwaitHeld(static_cast<int>(localserver::SlowLaneWorkers())));
    service.Release();
    for (const auto& connection : held) EXPECT_EQ(connection->Answer().status, 200);

    const std::vector<std::thread::id> rested = service.AwaitRested();
    const std::set<std::thread::id> workers = service.Workers();
    EXPECT_EQ(workers.size(), localserver::SlowLaneWorkers() + 1);
    EXPECT_EQ(std::set(rested.begin(), rested.end()), workers);
    EXPECT_EQ(rested.size(), workers.size());
}

TEST_F(ListenerTest, ARequestKnowsItsClientAndWhetherItHasGone) {
    const auto stays = Ask(Get("/held/a%20b+c?x=1+2&y=%26&x=3&flag", "Accept-Language: de-CH, en;q=0.5\r\n"));
    const auto leaves = Ask(Get("/held/leaving"));
    ASSERT_TRUE(service.AwaitHeld(2));
    leaves->Abort();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    service.Release();
    EXPECT_EQ(stays->Answer().status, 200);
    // The one that left is answered into the void, maybe after the other.
    for (int i = 0; i < 100 && service.Seen().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const std::vector<Request> seen = service.Seen();
    ASSERT_EQ(seen.size(), 2);
    const bool stayingFirst = seen[0].path == "/held/a b+c";
    const Request& staying = seen[stayingFirst ? 0 : 1];
    EXPECT_EQ(staying.path, "/held/a b+c");
    EXPECT_EQ(staying.query, (std::map<std::string, std::string>{{"x", "1 2"}, {"y", "&"}, {"flag", ""}}));
    EXPECT_EQ(staying.acceptLanguage, "de-CH, en;q=0.5");
    EXPECT_EQ(staying.clientAddress, "127.0.0.1");
    EXPECT_EQ(service.Gone(), (stayingFirst ? std::vector<bool>{false, true} : std::vector<bool>{true, false}));
}

TEST_F(ListenerTest, ARequestWhoseClientLeftWhileItWaitedIsNotCarriedOut) {
    const int slowWorkers = static_cast<int>(localserver::SlowLaneWorkers());
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < slowWorkers; ++i) held.push_back(Ask(Get("/slow/held")));
    ASSERT_TRUE(service.AwaitHeld(slowWorkers));
    const auto leaving = Ask(Get("/slow/left"));
    ASSERT_TRUE(service.AwaitQueued("/slow/left"));
    leaving->Abort();
    service.Release();
    // Taken from the queue after the one that left.
    EXPECT_EQ(Ask(Get("/slow/after"))->Answer().status, 200);
    for (const auto& connection : held) EXPECT_EQ(connection->Answer().status, 200);
    for (const Request& seen : service.Seen()) EXPECT_NE(seen.path, "/slow/left");
}

TEST_F(ListenerTest, ABodyLargerThanItsRouteAllowsIsRefusedBeforeItArrives) {
    for (const char* head :
         {"POST /ordinary HTTP/1.1\r\nContent-Length: 101\r\n\r\n", "GET /now HTTP/1.1\r\nContent-Length: 1\r\n\r\n"}) {
        EXPECT_THAT(Ask(head)->Answer(), IsRefused(413, "Request too large")) << head;
    }

    // Chunked, it is cut off as soon as it passes the limit, however much more would follow.
    const auto chunked = Ask("POST /ordinary HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    for (int i = 0; i < 10 && chunked->Send("10\r\n0123456789abcdef\r\n"); ++i) {
    }
    EXPECT_TRUE(chunked->HasAnswered(kPatienceMs));
    EXPECT_THAT(chunked->Answer(), IsWordedRefusal(413, "Request too large"));
    EXPECT_TRUE(service.Seen().empty());
    EXPECT_TRUE(Logged("body size"));
}

TEST_F(ListenerTest, HeaderLinesAreCappedInNumberAndSize) {
    using localserver::kMaxHeaderBytes;
    using localserver::kMaxHeaderLines;
    // "Host" is the first line.
    std::string many = Get("/now");
    for (std::size_t i = 1; i < kMaxHeaderLines; ++i) many.insert(many.size() - 2, "X-Line: 1\r\n");
    EXPECT_EQ(Ask(many)->Answer().status, 200);
    many.insert(many.size() - 2, "X-Line: 1\r\n");
    EXPECT_THAT(Ask(many)->Answer(), IsRefused(431, "Header lines too large"));
    EXPECT_TRUE(Logged("head size"));
    // From the request line to the blank line that ends the head.
    std::string large = Get("/now", "X-Fill: \r\n");
    large.insert(large.size() - 4, kMaxHeaderBytes - large.size(), 'a');
    ASSERT_EQ(large.size(), kMaxHeaderBytes);
    EXPECT_EQ(Ask(large)->Answer().status, 200);
    large.insert(large.size() - 4, "a");
    EXPECT_THAT(Ask(large)->Answer(), IsRefused(431, "Header lines too large"));
    // The path is counted unescaped, without the query.
    const std::string path = "/" + std::string(localserver::kMaxPathBytes - 1, 'a');
    EXPECT_EQ(Ask(Get(path + "?" + std::string(1000, 'q')))->Answer().status, 200);
    EXPECT_EQ(Ask(Get(ReplaceAll(path, "aaa", "%61aa")))->Answer().status, 200);
    EXPECT_THAT(Ask(Get(path + "a"))->Answer(), IsRefused(414, "Path too long"));

    // The refusal comes, and the connection ends, before more than a sliver of the flood is sent.
    constexpr std::size_t kFloodBytes = std::size_t{24} << 20;
    const std::string lines = [] {
        std::string text;
        while (text.size() < (std::size_t{64} << 10)) text += "X-Flood: 1\r\n";
        return text;
    }();
    Connection flood(listener->Port());
    // What the kernel holds of it before the server reads any is then small and the same on every machine, so that
    // the flood is held back until the server answers however late its thread runs.
    const int sendBuffer = 64 << 10;
    setsockopt(flood.Descriptor(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    std::size_t sent = flood.Send("GET /now HTTP/1.1\r\n") ? 0 : kFloodBytes;
    while (sent < kFloodBytes && !flood.HasAnswered(0) && flood.Send(lines)) sent += lines.size();
    EXPECT_LT(sent, std::size_t{4} << 20);
    EXPECT_THAT(flood.Answer(), IsWordedRefusal(431, "Header lines too large"));
    EXPECT_EQ(Ask(Get("/now"))->Answer().status, 200);
}

using SlowClients = ServerTest;

TEST_F(SlowClients, DoNotHoldTheServer) {
    SlowCrowd crowd(server.Port());
    for (const char* path : {"/health", "/api/v1/game-lists/first-steps"}) {
        crowd.Trickle();
        Connection connection(server.Port());
        connection.Send(Get(path));
        EXPECT_EQ(connection.Answer().status, 200) << path;
    }
}

TEST_F(SlowClients, ALargeSyncWaitsOnDiskAndIsCarriedOutWhole) {
    const Caller ann = Account("ann");
    const std::string content(1 << 20, 'c');
    Json::ItemList ops;
    for (int i = 0; i < 2; ++i) {
        ops.push_back(J("{{'kind':'upsert_node','op_id':'o{0}','node_id':'n{0}','name':'n','changed_at':1}}", i)
                          .Set("content", content));
    }
    const std::string body = Json::Object({{"since_version", 0}, {"ops", Json::Array(std::move(ops))}}).Dump();
    const std::string spool = JoinPath(server.DataFolder(), "bodies");
    const auto files = [&] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(spool)) ++count;
        return count;
    };

    Connection connection(server.Port());
    connection.Send(
        Post("/api/v1/users/me/sync",
             fmt::format("Authorization: Bearer {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\n",
                         ann.login.accessToken, body.size()),
             std::string_view(body).substr(0, body.size() / 2)));
    EXPECT_TRUE(Eventually([&] { return files() == 1; }));
    connection.Send(std::string_view(body).substr(body.size() / 2));
    const ServerAnswer answer = connection.Answer();
    ASSERT_EQ(answer.status, 200) << answer.body.substr(0, 200);
    ASSERT_EQ(answer.json["nodes"].Items().size(), 2);
    for (const Json& node : answer.json["nodes"].Items()) EXPECT_EQ(node["content"].Text(), content);
    // The file goes a moment after the request, on a thread of the spool's.
    EXPECT_TRUE(Eventually([&] { return files() == 0; }));
}

TEST_F(SlowClients, DoNotDelayTheEndOfTheServerProgram) {
    const TempDir data;
    // Its output is the program's process id, then what it prints, then "exit" and its exit code.
    ChildProcess program({"/bin/sh", "-c",
                          R"(trap 'kill $!' TERM; "$@" 2>/dev/null & echo $!; wait $!; echo "exit $?")", "sh",
                          JoinPath(ProgramFolder(), "vintaro-server"), "--port", "0", "--data-dir", data.Path()});
    const int id = ParseInt(program.ReadLine(kPatienceMs).value_or("")).value_or(0);
    const std::string listening = program.ReadLine(kPatienceMs).value_or("");
    ASSERT_TRUE(id > 0 && listening.starts_with("listening on ")) << listening;
    const int port = ParseInt(listening.substr(listening.rfind(':') + 1)).value_or(0);

    SlowCrowd crowd(port);
    kill(id, SIGTERM);
    // Waited for no longer than the server gives a head to arrive, so that a server which waits for the crowd to be
    // cut never ends in time.
    std::optional<std::string> line;
    for (int i = 0; i < 50 && !line; ++i) {
        crowd.Trickle();
        line = program.ReadLine(100);
    }
    EXPECT_EQ(line, "exit 0");
}

TEST_F(ListenerTest, TakesTheClientFromAllForwardedLinesOfATrustedPeerOnly) {
    Restart({.trustedProxies = localserver::TrustedProxies({"127.0.0.1"})});
    const std::tuple<const char*, std::string_view, std::string_view> cases[] = {
        {"127.0.0.1", "", "127.0.0.1"},
        {"127.0.0.1", "X-Forwarded-For: 198.51.100.7\r\n", "198.51.100.7"},
        // A proxy that adds a line of its own behind the client's.
        {"127.0.0.1", "X-Forwarded-For: 6.6.6.6\r\nx-forwarded-for: 198.51.100.7\r\n", "198.51.100.7"},
        {"127.0.0.2", "X-Forwarded-For: 198.51.100.7\r\n", "127.0.0.2"},
    };
    for (const auto& [from, headers, client] : cases) {
        const auto connection = Ask(Get("/plain", headers), from);
        ASSERT_EQ(connection->Answer().status, 200);
        EXPECT_EQ(service.Seen().back().clientAddress, client) << from << " " << headers;
    }
}

}  // namespace
}  // namespace vintaro::test
