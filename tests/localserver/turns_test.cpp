#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <tuple>

#include "localserver/http/listener.h"
#include "localserver/local_server.h"
#include "localserver/server_test.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

using localserver::Lane;
using Turns = ServerTest;

TEST_F(Turns, EachRouteSaysHowItIsCarriedOutAndHowLargeABodyItTakes) {
    struct Case {
        std::string_view method;
        std::string_view path;
        Lane lane;
        std::size_t leastBody;
        std::size_t mostBody;
    };
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const Case cases[] = {
        {"GET", "/health", Lane::Immediate, 0, 0},
        {"POST", "/api/v1/auth/login", Lane::Slow, 1024, kMiB},
        {"POST", "/api/v1/auth/register", Lane::Slow, 1024, kMiB},
        {"POST", "/api/v1/users/me/password", Lane::Slow, 1024, kMiB},
        {"POST", "/vintaro/reset-password", Lane::Slow, 1024, kMiB},
        {"PUT", "/api/v1/anonymous/me/score", Lane::Ordinary, 1024, kMiB},
        {"GET", "/api/v1/tournaments/7", Lane::Ordinary, 0, kMiB},
        {"POST", "/api/v1/users/me/sync", Lane::Bulk, 64 * kMiB, 64 * kMiB},
        {"POST", "/api/v1/prize-images", Lane::Ordinary, 8 * kMiB / 3 * 4, 16 * kMiB},
        {"POST", "/api/v1/tournaments/7/competitions", Lane::Ordinary, 8 * kMiB, 16 * kMiB},
        {"POST", "/api/v1/url-shorts", Lane::Ordinary, kMiB, kMiB},
        {"POST", "/api/v1/nothing/here", Lane::Ordinary, 0, kMiB},
    };
    localserver::Service& service = server.Direct();
    for (const Case& expected : cases) {
        const localserver::RequestTraits traits = service.TraitsOf(expected.method, expected.path);
        EXPECT_EQ(traits.lane, expected.lane) << expected.path;
        EXPECT_GE(traits.maxBodyBytes, expected.leastBody) << expected.path;
        EXPECT_LE(traits.maxBodyBytes, expected.mostBody) << expected.path;
    }
    EXPECT_EQ(nobody.Post("/anonymous/register", Json::Object({{"installation_id", std::string(kMiB, 'a')}})).status,
              413);
}

TEST_F(Turns, ARequestWhoseClientHasGoneChangesNothing) {
    const Caller phone = Account("ann");
    Anonymous("Anon");
    const auto gone = [] { return true; };
    const std::tuple<std::string_view, std::string_view, std::string_view> requests[] = {
        {"POST", "/auth/register", "{'username':'bob','email':'bob@example.org','password':'12345678'}"},
        {"POST", "/auth/login", "{'login':'ann','password':'correct horse','device_id':'laptop'}"},
        {"POST", "/auth/forgot-password", "{'email':'ann@example.org'}"},
        {"PUT", "/anonymous/me/score", "{'installation_id':'Anon','total_score':50}"},
    };
    const std::size_t mails = server.Outbox().size();
    for (const auto& [method, path, body] : requests) {
        EXPECT_THAT(server.SendDirect(method, path, J(body), "10.0.0.1", gone), IsRefused(400, "Client gone")) << path;
    }
    EXPECT_EQ(server.Outbox().size(), mails);
    EXPECT_TRUE(phone.Get("/users/me").Ok()) << "the login took nothing over";
    EXPECT_EQ(nobody.Get("/anonymous/me?installation_id=Anon").json["total_score"], 0);
    EXPECT_NO_THROW(server.CreateAccount("bob"));
}

/// Counts the turns that begin, through the clock that each reads.
class CountingClock {
public:
    UnixMs operator()() {
        const std::lock_guard lock(mutex_);
        ++reads_;
        changed_.notify_all();
        return FromCivilTime({.year = 2030, .month = 1, .day = 15, .hour = 12});
    }

    bool WaitForReads(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return reads_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int reads_ = 0;
};

TEST(TurnsAtFullCost, AnOrdinaryRequestIsAnsweredWhileLoginsAreHashing) {
    constexpr int kLogins = 4;
    TempDir folder;
    auto clock = std::make_shared<CountingClock>();
    LocalServer server(LocalServerOptions{.dataFolder = folder.Path(), .clock = [clock] { return (*clock)(); }});
    localserver::Service& service = server.Direct();
    const auto request = [](std::string path, std::string body) {
        return localserver::Request{.method = "POST", .path = std::move(path), .body = std::move(body)};
    };

    std::atomic<int> loginsDone = 0;
    std::vector<std::future<void>> logins;
    for (int i = 0; i < kLogins; ++i) {
        logins.push_back(std::async(std::launch::async, [&, i] {
            const auto login = request("/api/v1/auth/login",
                                       fmt::format(R"({{"login":"nobody{}","password":"x","device_id":"d"}})", i));
            EXPECT_EQ(service.Handle(login).status, localserver::Status::Unauthorized);
            ++loginsDone;
        }));
    }
    // Each login has begun its first turn, so some are hashing.
    ASSERT_TRUE(clock->WaitForReads(kLogins));
    const auto ordinary = request("/api/v1/anonymous/register", R"({"installation_id":"a","short_name":"Ann"})");
    EXPECT_EQ(service.Handle(ordinary).status, localserver::Status::Ok);
    EXPECT_LT(loginsDone, kLogins) << "the ordinary request waited for every login";
    for (auto& login : logins) login.get();
}

TEST(TurnsAtFullCost, AnUnknownLoginTakesAsLongAsAKnownOne) {
    TempDir folder;
    LocalServer server(LocalServerOptions{.dataFolder = folder.Path()});
    localserver::Service& service = server.Direct();
    const auto post = [&](std::string path, std::string body) {
        return service.Handle({.method = "POST", .path = "/api/v1" + std::move(path), .body = std::move(body)}).status;
    };
    ASSERT_EQ(post("/auth/register", R"({"username":"ann","email":"ann@example.org","password":"correct horse"})"),
              localserver::Status::Created);
    // The quickest of a few, so that a busy machine slows each kind alike.
    const auto quickest = [&](std::string_view login, std::string_view password, localserver::Status expected) {
        auto best = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(post("/auth/login",
                           fmt::format(R"({{"login":"{}","password":"{}","device_id":"d"}})", login, password)),
                      expected);
            best = std::min(best, std::chrono::steady_clock::now() - start);
        }
        return best;
    };
    const auto wrongPassword = quickest("ann", "wrong", localserver::Status::Unauthorized);
    const auto notVerified = quickest("ann", "correct horse", localserver::Status::Forbidden);
    const auto unknown = quickest("nobody", "wrong", localserver::Status::Unauthorized);
    EXPECT_GT(unknown * 2, wrongPassword);
    EXPECT_GT(unknown * 2, notVerified);
    EXPECT_GT(wrongPassword * 2, unknown);
}

}  // namespace
}  // namespace vintaro::test
