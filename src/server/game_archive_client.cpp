#include "server/game_archive_client.h"

#include <algorithm>

#include "base/json.h"
#include "base/log.h"
#include "exchange/game_payload.h"
#include "server/auth_runtime.h"
#include "server/halden_api_client.h"
#include "server/halden_connectivity_service.h"

namespace vintaro::GameArchiveClient {
namespace {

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

}  // namespace

void UploadSolvedGame(const Game& game, int solutionValue) {
    if (HaldenConnectivityService::IsOnline()) AuthRuntime::RoutineHost().Start(PostSolveRoutine(game, solutionValue));
}

Routine<> PostSolveRoutine(Game game, int solutionValue) {
    if (!game.TargetExists() || !game.HasSolution()) co_return;
    const std::optional<std::string> body = BuildSolveRequestJson(game, solutionValue);
    if (!body) co_return;
    const ApiResult result =
        co_await HaldenAPIClient::PostJson("/games/archive/solve?" + HaldenAPIClient::AppQuery(), *body, UseAuth::No);
    if (!result.Success) {
        Log::Warning("GameArchiveClient: archive upsert failed status={} detail={}", result.StatusCode,
                     result.DetailText());
    }
}

}  // namespace vintaro::GameArchiveClient
