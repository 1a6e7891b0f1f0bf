// The HTTP layer against clients that are slow, idle, hostile or gone, and its lanes against one another.
#include "localserver/http/listener.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/files.h"
#include "localserver/server_test.h"
#include "platform/desktop/process.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

using localserver::Lane;
using localserver::Listener;
using localserver::Request;
using localserver::RequestTraits;
using localserver::Response;

/// Far more than any answer takes, so that only a server that does not answer at all fails.
constexpr int kPatienceMs = 10'000;
constexpr int kTricklers = 50;
constexpr int kIdlers = 50;

/// A raw connection from loopback, from 127.0.0.1 unless told which of its addresses.
class Connection {
public:
    explicit Connection(int port, const char* from = nullptr)
        : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in source{.sin_family = AF_INET};
        const bool bound =
            from == nullptr || (inet_pton(AF_INET, from, &source.sin_addr) == 1 &&
                                bind(socket_, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0);
        const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        connected_ = bound && connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    /// False once the server has closed or reset the connection.
    bool Send(std::string_view bytes) {
        while (connected_ && !bytes.empty()) {
            const ssize_t count = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count <= 0) connected_ = false;
            if (count > 0) bytes.remove_prefix(count);
        }
        return connected_;
    }

    /// Whether the server has answered or closed, without reading it.
    bool HasAnswered(int patienceMs) {
        pollfd ready{.fd = socket_, .events = POLLIN};
        return poll(&ready, 1, patienceMs) > 0;
    }

    /// All that comes until the server closes, or the status 0 when it stays silent for the patience.
    ServerAnswer Answer(int patienceMs = kPatienceMs) {
        std::string text;
        std::array<char, 16384> buffer{};
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !HasAnswered(static_cast<int>(left.count()))) return {};
            const ssize_t count = recv(socket_, buffer.data(), buffer.size(), 0);
            if (count <= 0) break;
            text.append(buffer.data(), count);
        }
        const std::size_t endOfHeaders = text.find("\r\n\r\n");
        if (!text.starts_with("HTTP/1.1 ") || endOfHeaders == std::string::npos) return {};
        const std::string body = text.substr(endOfHeaders + 4);
        return {ParseInt(text.substr(9, 3)).value_or(0), body, Json::TryParse(body).value_or(Json())};
    }

    void Close() {
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
    }

private:
    int socket_ = -1;
    bool connected_ = false;
};

std::string Get(std::string_view path, std::string_view headers = {}) {
    return fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\n{}\r\n", path, headers);
}

/// Clients that each began a request and go on sending it a byte at a time, and clients that send nothing.
struct SlowCrowd {
    explicit SlowCrowd(int port) {
        for (int i = 0; i < kTricklers; ++i) {
            tricklers.push_back(std::make_unique<Connection>(port));
            tricklers.back()->Send("GET /health HTTP/1.1\r\nX");
        }
        for (int i = 0; i < kIdlers; ++i) idlers.push_back(std::make_unique<Connection>(port));
    }

    void Trickle() {
        for (const auto& trickler : tricklers) trickler->Send("x");
    }

    std::vector<std::unique_ptr<Connection>> tricklers;
    std::vector<std::unique_ptr<Connection>> idlers;
};

constexpr std::size_t kLargeBodyBytes = std::size_t{200} << 20;

/// "/now" is immediate, "/slow..." slow and the rest ordinary; "/held..." waits until the test lets it go; "/large"
/// takes a large body.
class HeldService : public localserver::Service {
public:
    RequestTraits TraitsOf(std::string_view /*method*/, std::string_view path) const override {
        if (path == "/now") return {.lane = Lane::Immediate, .maxBodyBytes = 0};
        if (path == "/large") return {.lane = Lane::Ordinary, .maxBodyBytes = kLargeBodyBytes};
        return {.lane = path.starts_with("/slow") ? Lane::Slow : Lane::Ordinary, .maxBodyBytes = 100};
    }

    Response Handle(const Request& request) override {
        std::unique_lock lock(mutex_);
        if (request.path.find("/held") != std::string::npos) {
            ++held_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        }
        seen_.push_back(request);
        seen_.back().clientGone = nullptr;
        workers_.insert(std::this_thread::get_id());
        gone_.push_back(request.ClientGone());
        return Response::Of(Json::Object({{"path", request.path}}));
    }

    void Rest() override {
        const std::lock_guard lock(mutex_);
        rested_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }

    /// The threads that rested, in order, once as many have as have handled a request, or after the patience.
    std::vector<std::thread::id> AwaitRested() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(kPatienceMs),
                          [&] { return !workers_.empty() && rested_.size() >= workers_.size(); });
        return rested_;
    }
    std::set<std::thread::id> Workers() {
        const std::lock_guard lock(mutex_);
        return workers_;
    }

    /// True once that many wait.
    bool AwaitHeld(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(kPatienceMs), [&] { return held_ >= count; });
    }

    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    std::vector<Request> Seen() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<bool> Gone() {
        const std::lock_guard lock(mutex_);
        return gone_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool released_ = false;
    std::vector<Request> seen_;
    std::vector<bool> gone_;
    std::set<std::thread::id> workers_;
    std::vector<std::thread::id> rested_;
};

class ListenerTest : public testing::Test {
protected:
    ListenerTest() { listener->Start(service); }
    ~ListenerTest() override { service.Release(); }

    std::unique_ptr<Connection> Ask(std::string_view request) const {
        auto connection = std::make_unique<Connection>(listener->Port());
        connection->Send(request);
        return connection;
    }

    HeldService service;
    std::unique_ptr<Listener> listener = std::make_unique<Listener>("127.0.0.1", 0);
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

TEST_F(ListenerTest, EachLaneAnswersWhileTheOthersAreFull) {
    const int slowWorkers = static_cast<int>(localserver::SlowLaneWorkers());
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i <= slowWorkers; ++i) held.push_back(Ask(Get("/slow/held")));
    ASSERT_TRUE(service.AwaitHeld(slowWorkers));
    EXPECT_EQ(Ask(Get("/ordinary"))->Answer().status, 200);

    for (int i = 0; i < 20; ++i) held.push_back(Ask(Get("/ordinary/held")));
    ASSERT_TRUE(service.AwaitHeld(slowWorkers + 1));
    EXPECT_EQ(Ask(Get("/now"))->Answer().status, 200);

    service.Release();
    for (const auto& connection : held) EXPECT_EQ(connection->Answer().status, 200);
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
    leaves->Close();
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
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    leaving->Close();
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
    EXPECT_FALSE(chunked->Answer().Ok());
    EXPECT_TRUE(service.Seen().empty());
}

TEST_F(ListenerTest, LargeBodiesHoldNoMoreThanABoundAtOnceAndOneAddressHalfOfIt) {
    const std::string head = fmt::format("POST /large HTTP/1.1\r\nContent-Length: {}\r\n\r\n", kLargeBodyBytes);
    const auto declare = [&](const char* from) {
        auto connection = std::make_unique<Connection>(listener->Port(), from);
        connection->Send(head);
        return connection;
    };
    const auto waitsForItsBody = [](Connection& connection) { return !connection.HasAnswered(200); };
    auto first = declare("127.0.0.1");
    EXPECT_TRUE(waitsForItsBody(*first));
    EXPECT_THAT(declare("127.0.0.1")->Answer(), IsRefused(503, "Request too large")) << "past the address's share";
    const auto second = declare("127.0.0.2");
    EXPECT_TRUE(waitsForItsBody(*second));
    EXPECT_THAT(declare("127.0.0.3")->Answer(), IsRefused(503, "Request too large")) << "past the bound";
    // A small body is not counted, and a large one fits again once another has gone.
    const std::string small = "POST /ordinary HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}";
    EXPECT_EQ(Ask(small)->Answer().status, 200);
    first->Close();
    std::unique_ptr<Connection> third;
    for (int i = 0; i < 50 && !third; ++i) {
        third = declare("127.0.0.3");
        if (!waitsForItsBody(*third)) third.reset();
    }
    EXPECT_NE(third, nullptr);
}

TEST_F(ListenerTest, HeaderLinesAreCappedInNumberAndSize) {
    std::string many = Get("/now");
    for (int i = 0; i < 200; ++i) many.insert(many.size() - 2, "X-Line: 1\r\n");
    EXPECT_THAT(Ask(many)->Answer(), IsRefused(431, "Header lines too large"));

    // The refusal comes, and the connection ends, before more than a sliver of the flood is sent.
    constexpr std::size_t kFloodBytes = std::size_t{24} << 20;
    const std::string lines = [] {
        std::string text;
        while (text.size() < (std::size_t{64} << 10)) text += "X-Flood: 1\r\n";
        return text;
    }();
    Connection flood(listener->Port());
    std::size_t sent = flood.Send("GET /now HTTP/1.1\r\n") ? 0 : kFloodBytes;
    while (sent < kFloodBytes && !flood.HasAnswered(0) && flood.Send(lines)) sent += lines.size();
    EXPECT_LT(sent, std::size_t{4} << 20);
    EXPECT_FALSE(flood.Answer().Ok());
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
    const auto asked = std::chrono::steady_clock::now();
    std::optional<std::string> line;
    for (int i = 0; i < kPatienceMs / 100 && !line; ++i) {
        crowd.Trickle();
        line = program.ReadLine(100);
    }
    EXPECT_EQ(line, "exit 0");
    // Bounded generously here; the promise is a few seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(kPatienceMs / 2));
}

TEST(ListenerBehindAProxy, TakesTheClientFromAllForwardedLinesOfATrustedPeerOnly) {
    HeldService service;
    Listener listener("127.0.0.1", 0, {.trustedProxies = localserver::TrustedProxies({"127.0.0.1"})});
    listener.Start(service);
    const std::tuple<const char*, std::string_view, std::string_view> cases[] = {
        {"127.0.0.1", "", "127.0.0.1"},
        {"127.0.0.1", "X-Forwarded-For: 198.51.100.7\r\n", "198.51.100.7"},
        // A proxy that adds a line of its own behind the client's.
        {"127.0.0.1", "X-Forwarded-For: 6.6.6.6\r\nx-forwarded-for: 198.51.100.7\r\n", "198.51.100.7"},
        {"127.0.0.2", "X-Forwarded-For: 198.51.100.7\r\n", "127.0.0.2"},
    };
    for (const auto& [from, headers, client] : cases) {
        Connection connection(listener.Port(), from);
        connection.Send(Get("/plain", headers));
        ASSERT_EQ(connection.Answer().status, 200);
        EXPECT_EQ(service.Seen().back().clientAddress, client) << from << " " << headers;
    }
}

}  // namespace
}  // namespace vintaro::test
