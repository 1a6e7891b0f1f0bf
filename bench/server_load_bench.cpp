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
#include "load/mix_player.h"
#include "load/outbox_codes.h"
#include "load/server_process.h"
#include "process_figures.h"

namespace vintaro::test {
namespace {

using Kind = RequestKind;

// Added to the start time to give the last field of Level: a level that starts at 100 s on the
// client's clock gets 115.
constexpr double kLevelSeconds = 15;
// The logins use the numbers 0 to 699, which leaves 700 itself free for the player that asks for
// /health.
constexpr int kBurstLogins = 700;
/// The accounts of the burst are made this many at a time, before it starts.
constexpr int kAccountMakers = 8;

// The name becomes the prefix of both counters, so "login" gives login_p50_ms and login_p99_ms.
// Two calls for one state need different names, or the later figures replace the earlier.
void Report(benchmark::State& state, const Tally& tally, std::string_view name) {
    state.counters[fmt::format("{}_p50_ms", name)] = tally.PercentileMs(50);
    state.counters[fmt::format("{}_p99_ms", name)] = tally.PercentileMs(99);
}

// The players share one client, one outbox and one set of figures through the Level, and the
// single Run() call drives them. The CPU readings and the start time are taken before the first
// player starts, so the differences at the end cover the whole level.
void Mix(benchmark::State& state, const ServerProcess& server) {
    const auto players = static_cast<int>(state.range(0));
    for ([[maybe_unused]] auto iteration : state) {
        LoadClient client(server.Address());
        OutboxCodes outbox(server.OutboxFolder());
        LoadFigures figures;
        const double serverCpu = server.CpuSeconds();
        const double loadCpu = OwnCpuSeconds();
        const double start = client.Now();
        Level level{client, outbox, figures, server.Address(), start + kLevelSeconds};
        // Held by pointer, so that growth of the vector does not move a player that has already
        // started. The vector must outlive Run().
        std::vector<std::unique_ptr<MixPlayer>> all;
        for (int number = 0; number < players; ++number) {
            all.push_back(std::make_unique<MixPlayer>(level, number));
            all.back()->Start();
        }
        client.Run();
        // The measured time divides the counts, not kLevelSeconds, as Run() may return after the
        // level's end: 3100 successes in 15.5 s give 200 req/s.
        const double seconds = client.Now() - start;

        state.SetIterationTime(seconds);
        const Tally everything = figures.All();
        state.counters["req/s"] = static_cast<double>(everything.Succeeded()) / seconds;
        state.counters["failed"] = static_cast<double>(everything.Failed());
        Report(state, figures.Hashing(false), "plain");
        Report(state, figures.Hashing(true), "hashing");
        // CPU seconds over elapsed seconds give the cores kept busy: 30 CPU seconds in a level of
        // 15 s are 2.0.
        state.counters["server_cores"] = (server.CpuSeconds() - serverCpu) / seconds;
        state.counters["load_cores"] = (OwnCpuSeconds() - loadCpu) / seconds;
        figures.Print(stderr, fmt::format("Server/mix with {} players:", players));
    }
}
// Each Arg reaches Mix as state.range(0). With manual time the library takes what SetIterationTime
// was given, and one iteration is one whole level.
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
    // A std::function, because the callbacks have to call it again by name. They hold it, next and
    // failed by reference, so Run() has to finish them before this function returns.
    std::function<void()> makeNext = [&] {
        if (next == count) return;
        // Each account keeps its own copy of the number, since next has moved on by the time the
        // answers arrive.
        const int number = next++;
        const std::string name = fmt::format("player{}", number);
        client.Send(number, Register(name), [&, number, name](const LoadAnswer& registered) {
            if (!registered.Ok()) {
                ++failed;
                // A failure also goes on to the next account. Without this call each failure would
                // end one of the eight chains, and the accounts left over might never be tried.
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
    // Each call starts a chain that takes a new number once its last account is done or has
    // failed, so at most eight are under way. The first calls take 0 to 7; with a smaller count
    // the surplus calls return at once.
    for (int maker = 0; maker < kAccountMakers; ++maker) makeNext();
    client.Run();
    return failed;
}

void LoginBurst(benchmark::State& state, const ServerProcess& server) {
    for ([[maybe_unused]] auto iteration : state) {
        LoadClient client(server.Address());
        OutboxCodes outbox(server.OutboxFolder());
        // Runs the client until the accounts are done, before any clock is read. Accounts that
        // failed are only counted, and their logins are still sent.
        state.counters["accounts_failed"] = MakeAccounts(client, outbox, kBurstLogins);

        LoadFigures figures;
        // Counts down on every answer, good or bad, so failed logins cannot keep the burst and the
        // health requests going.
        int unanswered = kBurstLogins;
        const double serverCpu = server.CpuSeconds();
        const double start = client.Now();
        double end = start;
        double burstCpu = 0;
        for (int number = 0; number < kBurstLogins; ++number) {
            client.Send(number, Login(fmt::format("player{}", number), number), [&](const LoadAnswer& answer) {
                // A login counts as a success only when its answer carries a token.
                figures.Add(Kind::Login, answer.seconds, TokenIn(answer).has_value());
                if (--unanswered == 0) {
                    // Taken at the last login answer and not after Run(), which also waits for the
                    // health requests still open.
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
                // The next request is planned only after an answer, so one at most is open. Once
                // the last login is answered no more are planned, which lets Run() come to its
                // end.
                if (unanswered > 0) client.After(kHealthGapSeconds, askHealth);
            });
        };
        askHealth();
        client.Run();

        state.SetIterationTime(end - start);
        const Tally& logins = figures.Of(Kind::Login);
        const Tally& health = figures.Of(Kind::Health);
        // The 100th percentile is the slowest request of all.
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
