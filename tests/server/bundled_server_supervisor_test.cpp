// The game's own server looked after by the game: the pauses between its starts, and a server that stops answering or
// finds its database damaged.
#include "server/bundled_server_supervisor.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/runtime.h"
#include "client_fixture.h"
#include "platform/server_program.h"
#include "support/documents.h"

namespace vintaro::test {
namespace {

using namespace BundledServerSupervisor;
using testing::HasSubstr;

/// A look at the server comes every CheckIntervalSeconds, so what is due is done that much late at most.
constexpr double kSlack = CheckIntervalSeconds + 2 * kFrameSeconds;

/// Listens at the address of a real server as soon as it is started, unless it is one of the first starts that hang;
/// each run ends by itself after its lifetime, the last one given standing for all that follow, or lasts until it is
/// stopped.
class ScriptedServer final : public ServerProgram {
public:
    ScriptedServer(std::string address, std::vector<double> lifetimes)
        : address_(std::move(address)), lifetimes_(std::move(lifetimes)) {}

    void Start() override {
        starts.push_back(Now::Seconds());
        running_ = true;
    }
    State Poll() override {
        if (running_ && !lifetimes_.empty() && Now::Seconds() - starts.back() >= Lifetime(starts.size() - 1)) {
            running_ = false;
            endsSeen.push_back(Now::Seconds());
        }
        if (!running_) return {};
        if (starts.size() <= hangingStarts) return {.phase = Phase::Starting};
        return {.phase = Phase::Listening, .address = address_};
    }
    void Stop() override {
        running_ = false;
        ++stops;
    }
    std::string DataFolder() const override { return "/data/server"; }
    std::uint64_t MinFreeDisk() const override { return std::uint64_t{64} << 20; }

    double Lifetime(std::size_t run) const { return lifetimes_[std::min(run, lifetimes_.size() - 1)]; }

    /// Of the runtime's clock; the ends are those of the lifetimes, when the game first looked after them.
    std::vector<double> starts;
    std::vector<double> endsSeen;
    int stops = 0;
    std::size_t hangingStarts = 0;

private:
    std::string address_;
    std::vector<double> lifetimes_;
    bool running_ = false;
};

struct Supervised {
    explicit Supervised(std::vector<double> lifetimes = {}) : program(server.Url(), std::move(lifetimes)) {
        program.Start();
        Watch(program);
    }

    TestServer server;
    Installation game{server.ApiUrl()};
    ScriptedServer program;
};

/// The pause before each start after the first, from when the game saw the run before it end.
std::vector<double> PausesOfRuns(const std::vector<double>& lifetimes) {
    Supervised supervised(lifetimes);
    const ScriptedServer& program = supervised.program;
    EXPECT_TRUE(supervised.game.RunUntil([&] { return program.starts.size() > lifetimes.size(); }, 600));
    std::vector<double> pauses;
    for (std::size_t run = 1; run < program.starts.size(); ++run) {
        pauses.push_back(program.starts[run] - program.endsSeen[run - 1]);
    }
    return pauses;
}

TEST(BundledServerSupervisor, PausesGrowAfterRunsThatEndSoonAndStartAfreshAfterOneThatLasted) {
    struct Case {
        const char* what;
        std::vector<double> lifetimes;
        std::vector<double> pauses;
    };
    const Case cases[] = {
        {"each ends a second after it listened", std::vector<double>(9, 1), {0, 1, 2, 4, 8, 16, 30, 30, 30}},
        {"one ran long", {1, 1, 1, 1, SteadyRunSeconds + 1, 1, 1}, {0, 1, 2, 4, 0, 1, 2}},
        {"one ended just short of a long run", {1, 1, 1, 1, SteadyRunSeconds - 1}, {0, 1, 2, 4, 8}},
    };
    for (const Case& current : cases) {
        const std::vector<double> pauses = PausesOfRuns(current.lifetimes);
        ASSERT_EQ(pauses.size(), current.pauses.size()) << current.what;
        for (std::size_t run = 0; run < pauses.size(); ++run) {
            EXPECT_GE(pauses[run], current.pauses[run] - kFrameSeconds) << current.what << ", after run " << run;
            EXPECT_LE(pauses[run], current.pauses[run] + kSlack) << current.what << ", after run " << run;
        }
    }
}

TEST(BundledServerSupervisor, OneThatAnswersNothingIsEndedAndStartedAgainWithinSeconds) {
    Supervised supervised;
    Installation& game = supervised.game;
    game.GoOnline();
    game.RunFor(SteadyRunSeconds);
    EXPECT_EQ(supervised.program.stops, 0) << "one that answers is left alone";

    game.fates["/health"] = HttpFate::Stall();
    const double silentSince = Now::Seconds();
    ASSERT_TRUE(game.RunUntil([&] { return supervised.program.stops > 0; }, 30));
    constexpr double kLongestSilence =
        SilentAsksBeforeRestart * (HealthIntervalSeconds + HealthTimeoutSeconds + kSlack) + kSlack;
    EXPECT_LE(Now::Seconds() - silentSince, kLongestSilence);
    EXPECT_FALSE(HaldenConnectivityService::IsOnline());
    EXPECT_EQ(supervised.program.starts.size(), 2U) << "started again at once, after a long run";
    EXPECT_EQ(Failure(), std::nullopt) << "of an unknown reason";

    game.fates.clear();
    EXPECT_TRUE(game.RunUntil(HaldenConnectivityService::IsOnline));
}

TEST(BundledServerSupervisor, OneThatNeverListensNorEndsIsEndedAndStartedAgain) {
    Supervised supervised;
    ScriptedServer& program = supervised.program;
    program.hangingStarts = 1;
    ASSERT_TRUE(supervised.game.RunUntil([&] { return program.stops > 0; }, LongestStartSeconds + kSlack));
    EXPECT_GE(Now::Seconds() - program.starts[0], LongestStartSeconds - kFrameSeconds) << "given its time to start";
    EXPECT_TRUE(supervised.game.RunUntil([&] { return program.starts.size() == 2; }, kSlack))
        << "started again at once";
    supervised.game.RunFor(LongestStartSeconds + kSlack);
    EXPECT_EQ(program.stops, 1) << "one that listens is left alone";
}

TEST(BundledServerSupervisor, ARunThatEndsByItselfIsToldUntilOneRunsSteadily) {
    Supervised supervised({1, 3 * SteadyRunSeconds});
    ScriptedServer& program = supervised.program;
    EXPECT_EQ(FailureTextKey(), "") << "a first start is no trouble";
    ASSERT_TRUE(supervised.game.RunUntil([&] { return !program.endsSeen.empty(); }, 10));
    supervised.game.RunFor(kSlack);
    EXPECT_EQ(FailureTextKey(), "server_start.stopped");
    EXPECT_EQ(Failure(), std::nullopt) << "of no reason that it told";

    supervised.game.RunFor(SteadyRunSeconds + kSlack);
    EXPECT_EQ(FailureTextKey(), "");
}

std::string Times(int count) {
    return count == 1 ? "once" : count == 2 ? "twice" : fmt::format("{} times", count);
}

// The tests above compute their limits from these figures, so it is the documents that hold them.
TEST(BundledServerSupervisor, WaitsAsLongAsTheDocumentsSay) {
    EXPECT_THAT(DocumentText(VINTARO_SOURCE_FOLDER, "docs/server.md"),
                HasSubstr(fmt::format(
                    "leaves `/health` unanswered {} in a row (asked every {:g} s and waited for {:g} s) "
                    "or has not listened {:g} s after its start",
                    Times(SilentAsksBeforeRestart), HealthIntervalSeconds, HealthTimeoutSeconds, LongestStartSeconds)));
    EXPECT_THAT(DocumentText(VINTARO_SOURCE_FOLDER, "ARCHITECTURE.md"),
                HasSubstr(fmt::format("has not listened {:g} s after its start", LongestStartSeconds)));
    EXPECT_THAT(
        DocumentText(VINTARO_SOURCE_FOLDER, "README.md"),
        HasSubstr(fmt::format("after a pause that grows up to {:g} s while it keeps failing", LongestPauseSeconds)));
}

TEST(BundledServerSupervisor, OneWhoseHealthTellsOfADamagedDatabaseIsEndedAndSaysSo) {
    Supervised supervised;
    Installation& game = supervised.game;
    game.GoOnline();
    game.fates["/health"] = HttpFate::Answer(500, R"({"status":"database damaged"})");
    ASSERT_TRUE(game.RunUntil([] { return Failure() == ServerStartFailure::DatabaseDamaged; }, 10));
    EXPECT_EQ(supervised.program.stops, 1);
    EXPECT_FALSE(HaldenConnectivityService::IsOnline());
    EXPECT_EQ(FailureTextKey(), "server_start.database_damaged");
    // The texts name the file, the folder and the room that the program itself is given.
    std::vector<std::pair<std::string, std::string>> values;
    for (const HexLocalization::Placeholder& value : FailureTextPlaceholders())
        values.emplace_back(value.name, value.value);
    EXPECT_THAT(values, testing::UnorderedElementsAre(testing::Pair("file", "/data/server/server.db"),
                                                      testing::Pair("folder", "/data/server"),
                                                      testing::Pair("megabytes", "68")));
}

}  // namespace
}  // namespace vintaro::test
