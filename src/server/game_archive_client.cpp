#include "server/game_archive_client.h"

#include <algorithm>
#include <utility>

#include "base/json.h"
#include "base/log.h"
#include "exchange/game_payload.h"
#include "server/auth_runtime.h"
#include "server/halden_api_client.h"
#include "server/halden_connectivity_service.h"
#include "server/read_answer.h"
#include "server/retry_pause.h"

namespace vintaro::GameArchiveClient {
namespace {

constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = HaldenConnectivityService::PollIntervalSeconds;

template <typename List>
std::string ListText(const List& list, const Game& game) {
    std::string text;
    Game::AppendXyValueArr(text, list, game.Representation());
    return text;
}

std::optional<std::string> BuildSolveRequestJson(const Game& game, int solutionValue) {
    try {
        // The archive knows a task by its cells alone, whatever its number set and kind.
        const std::string gameId = GamePayload::ComputeGameId({.t = game.t, .s = game.s});
        return fmt::format(R"({{"game_id":{},"task":{{"t":{},"s":{}}},"solution":{{"sol":{}}},"solution_value":{}}})",
                           Json::Quote(gameId), ListText(game.t, game), ListText(game.s, game),
                           ListText(game.sol.value(), game), std::max(0, solutionValue));
    } catch (const std::exception& error) {
        Log::Warning("GameArchiveClient: failed to build request: {}", error.what());
        return std::nullopt;
    }
}

/// The server answers how often it has now counted the task: an answer without that is not one of its own.
std::optional<std::int64_t> ReadSolveCount(const Json& answer) {
    const std::optional<std::int64_t> count = answer["solve_count"].AsInt64();
    return count > 0 ? count : std::nullopt;
}

Routine<ApiAnswer<std::int64_t>> Upload(std::string body) {
    return ReadAnswer(
        HaldenAPIClient::PostJson("/games/archive/solve?" + HaldenAPIClient::AppQuery(), std::move(body), UseAuth::No),
        ReadSolveCount);
}

}  // namespace

void UploadSolvedGame(const Game& game, int solutionValue) {
    if (HaldenConnectivityService::IsOnline()) AuthRuntime::RoutineHost().Start(PostSolveRoutine(game, solutionValue));
}

Routine<> PostSolveRoutine(Game game, int solutionValue) {
    if (!game.TargetExists() || !game.HasSolution()) co_return;
    const std::optional<std::string> body = BuildSolveRequestJson(game, solutionValue);
    if (!body) co_return;
    RetryPause pause(kFirstRetrySeconds, kLongestRetrySeconds);
    bool waitLogged = false;
    while (true) {
        const ApiResult result = (co_await Upload(*body)).result;
        if (!result.ShouldRetry()) {
            if (!result.Success) {
                Log::Warning("GameArchiveClient: archive upsert failed status={} detail={}", result.StatusCode,
                             result.DetailText());
            }
            co_return;
        }
        if (!std::exchange(waitLogged, true)) {
            Log::Warning("GameArchiveClient: archive upsert waits for the server status={} detail={}",
                         result.StatusCode, result.DetailText());
        }
        co_await pause.Wait();
        co_await WaitUntil(HaldenConnectivityService::IsOnline);
    }
}

}  // namespace vintaro::GameArchiveClient
