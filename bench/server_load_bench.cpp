// The real server under many players at once: requests a second and the 50th and 99th percentile of their times while
// 20, 100 and 300 players each repeat the usual mix, and the worst /health time while 700 players log in at once.
// docs/performance.md gives the mix and the goals.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "base/json.h"
#include "load/load_client.h"
#include "load/load_figures.h"
#include "load/outbox_codes.h"
#include "load/server_process.h"

namespace vintaro::test {
namespace {

using Kind = RequestKind;

constexpr double kLevelSeconds = 15;
constexpr int kBurstLogins = 700;
/// The accounts of the burst are made this many at a time, before it starts.
constexpr int kAccountMakers = 8;
/// Between one /health answer and the next question.
constexpr double kHealthGapSeconds = 0.1;
/// How often a player looks for the code that it was mailed.
constexpr double kMailCheckSeconds = 0.01;
constexpr std::string_view kPassword = "correct horse battery";
/// A stored game of typical size.
constexpr std::size_t kGameBytes = 300;
constexpr std::int64_t kChangedAt = 1'900'000'000'000;

/// One pass of a player. The requests of one group depend on each other: after a failure the rest of its group is
/// left out, and counted nowhere. Players begin their passes at different groups, so that they do not all hash their
/// passwords at the same moment.
constexpr std::array kCycle{
    Kind::AnonymousRegister, Kind::ScorePush, Kind::ScorePush, Kind::ScorePush, Kind::ScorePush, Kind::ScorePush,
    Kind::Register,          Kind::Verify,    Kind::Login,     Kind::Sync,      Kind::Sync,      Kind::Sync,
    Kind::ShareLink,         Kind::OpenLink,
};

int GroupOf(Kind kind) {
    switch (kind) {
        case Kind::AnonymousRegister:
        case Kind::ScorePush:
            return 0;
        case Kind::ShareLink:
        case Kind::OpenLink:
            return 2;
        default:
            return 1;
    }
}

/// Where a pass can begin.
std::vector<std::size_t> GroupStarts() {
    std::vector<std::size_t> starts{0};
    for (std::size_t step = 1; step < kCycle.size(); ++step) {
        if (GroupOf(kCycle.at(step)) != GroupOf(kCycle.at(step - 1))) starts.push_back(step);
    }
    return starts;
}

LoadRequest Post(std::string path, const Json& body, std::string accessToken = {}) {
    return {"POST", "/api/v1" + path, body.Dump(), std::move(accessToken)};
}

LoadRequest Register(const std::string& username) {
    return Post("/auth/register",
                Json::Object({{"username", username}, {"email", username + "@example.org"}, {"password", kPassword}}));
}

LoadRequest Login(const std::string& username, int device) {
    return Post(
        "/auth/login",
        Json::Object({{"login", username}, {"password", kPassword}, {"device_id", fmt::format("device-{}", device)}}));
}

std::optional<std::string> TokenIn(const LoadAnswer& answer) {
    const Json json = Json::TryParse(answer.body).value_or(Json());
    if (!answer.Ok() || !json["access_token"].IsString()) return std::nullopt;
    return json["access_token"].Text();
}

/// Calls `then` with the code mailed to the address, or with nothing once a request would have timed out.
void AwaitCode(LoadClient& client, OutboxCodes& outbox, std::string address, double since,
               std::function<void(std::optional<std::string>)> then) {
    outbox.Collect();
    if (std::optional<std::string> code = outbox.CodeFor(address)) {
        then(std::move(code));
    } else if (client.Now() - since > static_cast<double>(LoadClient::kTimeoutMs) / 1000) {
        then(std::nullopt);
    } else {
        client.After(kMailCheckSeconds, [&client, &outbox, address = std::move(address), since,
                                         then = std::move(then)] { AwaitCode(client, outbox, address, since, then); });
    }
}

LoadRequest Verify(const std::string& code) {
    return Post("/auth/verify-email", Json::Object({{"token", code}}));
}

struct Level {
    LoadClient& client;
    OutboxCodes& outbox;
    LoadFigures& figures;
    std::string address;
    /// No request is sent after it.
    double end = 0;
};

/// One player repeating the mix: as a newly installed game, then as the account it makes.
class MixPlayer {
public:
    MixPlayer(Level& level, int number)
        : level_(level), number_(number), firstStep_(GroupStarts().at(number % GroupStarts().size())) {}

    void Start() { BeginCycle(); }

private:
    void BeginCycle() {
        ++cycle_;
        step_ = 0;
        name_ = fmt::format("player{}x{}", number_, cycle_);
        Perform();
    }

    void Perform() {
        if (level_.client.Now() >= level_.end) return;
        if (step_ == kCycle.size()) {
            BeginCycle();
            return;
        }
        const Kind kind = KindOfStep();
        if (kind == Kind::Verify) {
            const double since = level_.client.Now();
            AwaitCode(level_.client, level_.outbox, name_ + "@example.org", since,
                      [this, since](std::optional<std::string> code) {
                          if (code) {
                              Send(Kind::Verify, Verify(*code));
                          } else {
                              level_.figures.Add(Kind::Verify, level_.client.Now() - since, false);
                              Advance(false);
                          }
                      });
            return;
        }
        Send(kind, RequestFor(kind));
    }

    LoadRequest RequestFor(Kind kind) {
        const std::string installation = fmt::format("installation-{}", name_);
        switch (kind) {
            case Kind::AnonymousRegister:
                return Post("/anonymous/register",
                            Json::Object({{"installation_id", installation}, {"short_name", name_}}));
            case Kind::ScorePush:
                score_ += 10;
                return {"PUT", "/api/v1/anonymous/me/score",
                        Json::Object({{"installation_id", installation}, {"total_score", score_}}).Dump()};
            case Kind::Register:
                return Register(name_);
            case Kind::Login:
                return Login(name_, number_);
            case Kind::Sync:
                return Post("/users/me/sync", Json::Object({{"since_version", version_}, {"ops", SyncOperations()}}),
                            accessToken_);
            case Kind::ShareLink:
                return Post(
                    "/url-shorts",
                    Json::Object({{"target", fmt::format("{}/vintaro/play/current?gl={}", level_.address, name_)}}));
            case Kind::OpenLink:
                return {"GET", "/api/v1/url-shorts/" + shortId_};
            default:
                throw std::logic_error("Not a request of the mix");
        }
    }

    /// The first pass of an account brings a folder, two games and a setting, the second a score, the third nothing.
    Json SyncOperations() const {
        const auto node = [](std::string_view id, std::string_view parent, bool isFolder) {
            Json op = Json::Object({{"op_id", fmt::format("upsert {}", id)},
                                    {"kind", "upsert_node"},
                                    {"changed_at", kChangedAt},
                                    {"node_id", id},
                                    {"parent_id", parent},
                                    {"name", id},
                                    {"is_folder", isFolder}});
            if (!isFolder) op.Set("content", std::string(kGameBytes, 'x'));
            return op;
        };
        if (syncPass_ == 0) {
            return Json::Array({
                node("folder", "", true),
                node("game 1", "folder", false),
                node("game 2", "folder", false),
                Json::Object({{"op_id", "sound"},
                              {"kind", "set_setting"},
                              {"changed_at", kChangedAt},
                              {"key", "sound"},
                              {"value", 50}}),
            });
        }
        if (syncPass_ == 1)
            return Json::Array({Json::Object({{"op_id", "score"}, {"kind", "add_score"}, {"delta", 10}})});
        return Json::Array();
    }

    Kind KindOfStep() const { return kCycle.at((firstStep_ + step_) % kCycle.size()); }

    void Send(Kind kind, LoadRequest request) {
        level_.client.Send(number_, std::move(request), [this, kind](const LoadAnswer& answer) {
            const bool succeeded = answer.Ok() && Take(kind, answer);
            level_.figures.Add(kind, answer.seconds, succeeded);
            Advance(succeeded);
        });
    }

    /// Keeps what later requests need; false when it is missing.
    bool Take(Kind kind, const LoadAnswer& answer) {
        const Json json = Json::TryParse(answer.body).value_or(Json());
        switch (kind) {
            case Kind::Login:
                accessToken_ = TokenIn(answer).value_or("");
                version_ = 0;
                syncPass_ = 0;
                return !accessToken_.empty();
            case Kind::Sync:
                ++syncPass_;
                version_ = json["version"].AsInt64().value_or(-1);
                return version_ >= 0;
            case Kind::ShareLink:
                shortId_ = json["short_id"].IsString() ? json["short_id"].Text() : "";
                return !shortId_.empty();
            default:
                return true;
        }
    }

    void Advance(bool succeeded) {
        const int group = GroupOf(KindOfStep());
        ++step_;
        while (!succeeded && step_ < kCycle.size() && GroupOf(KindOfStep()) == group) ++step_;
        Perform();
    }

    Level& level_;
    int number_;
    std::size_t firstStep_;
    int cycle_ = 0;
    std::size_t step_ = 0;
    std::string name_;
    std::int64_t score_ = 0;
    std::string accessToken_;
    std::int64_t version_ = 0;
    int syncPass_ = 0;
    std::string shortId_;
};

double ProcessCpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

void Report(benchmark::State& state, const Tally& tally, std::string_view name) {
    state.counters[fmt::format("{}_p50_ms", name)] = tally.PercentileMs(50);
    state.counters[fmt::format("{}_p99_ms", name)] = tally.PercentileMs(99);
}

void Mix(benchmark::State& state, const ServerProcess& server) {
    const auto players = static_cast<int>(state.range(0));
    for ([[maybe_unused]] auto iteration : state) {
        LoadClient client(server.Address());
        OutboxCodes outbox(server.OutboxFolder());
        LoadFigures figures;
        const double serverCpu = server.CpuSeconds();
        const double loadCpu = ProcessCpuSeconds();
        const double start = client.Now();
        Level level{client, outbox, figures, server.Address(), start + kLevelSeconds};
        std::vector<std::unique_ptr<MixPlayer>> all;
        for (int number = 0; number < players; ++number) {
            all.push_back(std::make_unique<MixPlayer>(level, number));
            all.back()->Start();
        }
        client.Run();
        const double seconds = client.Now() - start;

        state.SetIterationTime(seconds);
        const Tally everything = figures.All();
        state.counters["req/s"] = static_cast<double>(everything.Succeeded()) / seconds;
        state.counters["failed"] = static_cast<double>(everything.Failed());
        Report(state, figures.Hashing(false), "plain");
        Report(state, figures.Hashing(true), "hashing");
        state.counters["server_cores"] = (server.CpuSeconds() - serverCpu) / seconds;
        state.counters["load_cores"] = (ProcessCpuSeconds() - loadCpu) / seconds;
        figures.Print(stderr, fmt::format("Server/mix with {} players:", players));
    }
}
/// Runs the benchmark against a server of its own, or says why it cannot.
void WithServer(benchmark::State& state, void (*measure)(benchmark::State&, const ServerProcess&)) {
    std::optional<ServerProcess> server;
    try {
        server.emplace();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    measure(state, *server);
}

BENCHMARK_CAPTURE(WithServer, Mix, Mix)
    ->Name("Server/mix")
    ->ArgName("players")
    ->Arg(20)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

/// Registers and verifies the accounts player0 and on, a few at a time; counts those that could not be made.
int MakeAccounts(LoadClient& client, OutboxCodes& outbox, int count) {
    int next = 0;
    int failed = 0;
    std::function<void()> makeNext = [&] {
        if (next == count) return;
        const int number = next++;
        const std::string name = fmt::format("player{}", number);
        client.Send(number, Register(name), [&, number, name](const LoadAnswer& registered) {
            if (!registered.Ok()) {
                ++failed;
                makeNext();
                return;
            }
            AwaitCode(client, outbox, name + "@example.org", client.Now(),
                      [&, number](std::optional<std::string> code) {
                          if (!code) {
                              ++failed;
                              makeNext();
                              return;
                          }
                          client.Send(number, Verify(*code), [&](const LoadAnswer& verified) {
                              if (!verified.Ok()) ++failed;
                              makeNext();
                          });
                      });
        });
    };
    for (int maker = 0; maker < kAccountMakers; ++maker) makeNext();
    client.Run();
    return failed;
}

void LoginBurst(benchmark::State& state, const ServerProcess& server) {
    for ([[maybe_unused]] auto iteration : state) {
        LoadClient client(server.Address());
        OutboxCodes outbox(server.OutboxFolder());
        state.counters["accounts_failed"] = MakeAccounts(client, outbox, kBurstLogins);

        LoadFigures figures;
        int unanswered = kBurstLogins;
        const double serverCpu = server.CpuSeconds();
        const double start = client.Now();
        double end = start;
        double burstCpu = 0;
        for (int number = 0; number < kBurstLogins; ++number) {
            client.Send(number, Login(fmt::format("player{}", number), number), [&](const LoadAnswer& answer) {
                figures.Add(Kind::Login, answer.seconds, TokenIn(answer).has_value());
                if (--unanswered == 0) {
                    end = client.Now();
                    burstCpu = server.CpuSeconds() - serverCpu;
                }
            });
        }
        // One player of its own asks again and again while the burst lasts, as the game does to tell whether it is
        // online.
        std::function<void()> askHealth = [&] {
            client.Send(kBurstLogins, {"GET", "/health"}, [&](const LoadAnswer& answer) {
                figures.Add(Kind::Health, answer.seconds, answer.Ok());
                if (unanswered > 0) client.After(kHealthGapSeconds, askHealth);
            });
        };
        askHealth();
        client.Run();

        state.SetIterationTime(end - start);
        const Tally& logins = figures.Of(Kind::Login);
        const Tally& health = figures.Of(Kind::Health);
        state.counters["health_worst_ms"] = health.PercentileMs(100);
        state.counters["health_failed"] = static_cast<double>(health.Failed());
        state.counters["logins_failed"] = static_cast<double>(logins.Failed());
        Report(state, logins, "login");
        state.counters["server_cores"] = burstCpu / (end - start);
        figures.Print(stderr, fmt::format("Server/login_burst of {} logins:", kBurstLogins));
    }
}
BENCHMARK_CAPTURE(WithServer, LoginBurst, LoginBurst)
    ->Name("Server/login_burst")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vintaro::test
