// The game server's competition endpoints. A competition is one stage of a tournament: a short run of tasks, solved in
// order, the last of which earns the tournament's prize. An answer that cannot be read gives no record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/routine.h"
#include "board/rules/game.h"
#include "server/api_result.h"
#include "server/halden_api_client.h"

namespace vintaro::CompetitionApi {

/// Of a competition whose answer does not say how many tasks it has.
inline constexpr int kDefaultGamesTotal = 3;

// The fields of the records are named after the members of the server's answers.

/// A competition that is open to the player.
struct ActiveCompetition {
    bool HasPlayableTasks() const { return games_total > 0; }

    int id = 0;
    int tournament_id = 0;
    std::string tournament_code = {};
    std::string tournament_name = {};
    std::string period_kind = {};
    std::string period_key = {};
    int complexity_level = 0;
    std::string prize_collectible_code = {};
    std::string prize_collectible_name = {};
    /// The first unsolved task, counted from 1.
    int next_seq = 1;
    int games_total = kDefaultGamesTotal;
    std::optional<IsoTime> starts_at = {};
    std::optional<IsoTime> ends_at = {};
    /// Absent until the player has started it.
    std::optional<IsoTime> started_at = {};
    std::string prize_image_url = {};
    std::string title = {};
    bool is_owner = false;
};

struct CompetitionGameTask {
    int seq = 0;
    std::string game_id = {};
    std::optional<Game> task = {};
};

struct StartResult {
    int competition_id = 0;
    int tournament_id = 0;
    std::string tournament_name = {};
    std::string period_key = {};
    int games_total = kDefaultGamesTotal;
    int next_seq = 1;
    std::optional<CompetitionGameTask> game = {};
};

struct SolveResult {
    bool HasNextTask() const { return next_game && next_game->task; }

    int competition_id = 0;
    int solved_seq = 0;
    int next_seq = 0;
    bool completed = false;
    std::optional<CompetitionGameTask> next_game = {};
    std::string awarded_collectible_code = {};
    int awarded_quantity = 0;
    std::string tournament_name = {};
    std::string period_key = {};
    int games_total = kDefaultGamesTotal;
};

Routine<ApiAnswer<std::vector<ActiveCompetition>>> GetActive();
/// Also resumes: the answer holds the first unsolved task.
Routine<ApiAnswer<StartResult>> Start(int competitionId);
Routine<ApiAnswer<SolveResult>> Solve(int competitionId, int seq, const Game& game);
Routine<ApiResult> Cancel(int competitionId);
Routine<ApiResult> UnsubscribeTournament(int tournamentId);

// How the requests of competitions, tournaments and collectibles name their player.

/// "app=vintaro", and the installation id while no account is signed in.
std::string QuerySuffix();
vintaro::UseAuth UseAuth();

// The parsers are given null for a failure and for a body that is not JSON, and then give nothing.

std::optional<std::vector<ActiveCompetition>> ParseActiveList(const Json& answer);
std::optional<StartResult> ParseStart(const Json& answer);
std::optional<SolveResult> ParseSolve(const Json& answer);
/// Only the task is taken, never a solution or a message. Throws for one that cannot be read or shown.
Game ParseTaskGame(const Json& task);
std::string BuildSolveBody(const Game& game);

/// Nothing for a value that is neither a number in range, nor the text of one, nor a flag.
std::optional<int> ConvertToInt(const Json& value);

// Readers of one member. They take whatever can be converted, and give their default for the rest.

int ReadInt(const Json& record, std::string_view key, int fallback = 0);
std::string ReadString(const Json& record, std::string_view key);
bool ReadBool(const Json& record, std::string_view key);
std::optional<IsoTime> ReadDateTime(const Json& record, std::string_view key);

}  // namespace vintaro::CompetitionApi
