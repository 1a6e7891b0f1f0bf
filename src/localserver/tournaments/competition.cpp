/*
 * Keeps competitions in the database: the row that all players share, its tasks, and one entry per
 * player with that player's progress. WithProgress lays the entry over the shared row for the
 * three lookups, so a Competition read here holds for one player only; callers change it and hand
 * it to StoreProgress. OpenCurrentPeriod adds the present period's competition when a request
 * calls it, and WithdrawUntouchedCompetitions clears generated ones beforehand when the settings
 * change.
 */
#include "localserver/tournaments/competition.h"

#include "base/log.h"
#include "board/generator/game_source.h"
#include "localserver/tournaments/tasks.h"

namespace vintaro::localserver {
namespace {

constexpr int kHistoryLength = 60;

std::vector<Competition> WithProgress(Database& db, const std::vector<Row>& rows, PlayerId player) {
    std::vector<Competition> competitions;
    for (const Row& row : rows) {
        Competition competition{
            .id = row.Int("id"),
            .tournament = row.Int("tournament_id"),
            .periodKind = row.Text("period_kind"),
            .period = {row.Text("period_key"), row.Int("starts_at"), row.Int("ends_at")},
            .title = row.Text("title"),
            .level = row.Int("level"),
            .gamesTotal = row.Int("games_total"),
        };
        // Without an entry the player has not touched the competition, and the defaults stand: not
        // started, nothing solved, not cancelled.
        const auto entry =
            db.First("SELECT * FROM entries WHERE competition_id = ? AND player_id = ?", {competition.id, player});
        if (entry) {
            competition.startedAt = entry->OptionalInt("started_at");
            competition.solved = entry->Int("solved");
            competition.cancelled = entry->Bool("cancelled");
        }
        competitions.push_back(std::move(competition));
    }
    return competitions;
}

}  // namespace

std::optional<Competition> FindCompetition(Database& db, std::int64_t id, PlayerId player) {
    const auto found = WithProgress(db, db.Query("SELECT * FROM competitions WHERE id = ?", {id}), player);
    return found.empty() ? std::nullopt : std::optional(found.front());
}

std::vector<Competition> RunningCompetitions(const Call& call, const Tournament& tournament, PlayerId player) {
    // Half-open like Competition::IsRunning: at `ends_at` itself the competition is over. ?2 is
    // bound once and used twice.
    const auto rows = call.db.Query(
        "SELECT * FROM competitions WHERE tournament_id = ?1 AND starts_at <= ?2 AND ?2 < ends_at ORDER BY id DESC",
        {tournament.id, call.now});
    return WithProgress(call.db, rows, player);
}

std::vector<Competition> RecentCompetitions(Database& db, const Tournament& tournament, PlayerId player) {
    const auto rows = db.Query("SELECT * FROM competitions WHERE tournament_id = ? ORDER BY id DESC LIMIT ?",
                               {tournament.id, kHistoryLength});
    return WithProgress(db, rows, player);
}

// REPLACE rewrites the whole row, so `competition` must have been read for this same player, or an
// earlier solved count is lost.
void StoreProgress(Database& db, const Competition& competition, PlayerId player) {
    db.Run("REPLACE INTO entries (competition_id, player_id, started_at, solved, cancelled) VALUES (?, ?, ?, ?, ?)",
           {competition.id, player, competition.startedAt, competition.solved, competition.cancelled});
}

std::int64_t AddCompetition(Database& db, const Competition& competition, const std::vector<Game>& tasks) {
    const std::int64_t id = db.Insert(
        R"(INSERT INTO competitions
               (tournament_id, period_kind, period_key, starts_at, ends_at, title, level, games_total)
           VALUES (?, ?, ?, ?, ?, ?, ?, ?))",
        {competition.tournament, competition.periodKind, competition.period.key, competition.period.start,
         competition.period.end, competition.title, competition.level, tasks.size()});
    // Numbered from 1 up to games_total, which is the size of `tasks` and not
    // competition.gamesTotal, so that solved + 1 names the next task.
    int seq = 0;
    for (const Game& task : tasks) {
        db.Run("INSERT INTO tasks (competition_id, seq, task_json) VALUES (?, ?, ?)",
               {id, ++seq, TaskJsonWithSolution(task).Dump()});
    }
    return id;
}

// A `seq` outside the stored range ends in a 404, which serves Solve as its range check.
Game LoadTask(Database& db, const Competition& competition, std::int64_t seq) {
    const auto task =
        db.First("SELECT task_json FROM tasks WHERE competition_id = ? AND seq = ?", {competition.id, seq});
    if (!task) throw Refusal(Status::NotFound, "Task not found");
    return Game::FromJson(task->Text("task_json"));
}

void OpenCurrentPeriod(const Call& call, const Tournament& tournament) {
    if (!tournament.active || tournament.IsManual()) return;
    const Generation& generation = tournament.generation;
    const Competition competition{
        .tournament = tournament.id,
        .periodKind = generation.periodKind,
        .period = PeriodAt(generation.periodKind, call.now),
        .level = generation.level,
    };
    // Looked up before any task is generated, since every listing of the mailbox comes through
    // here.
    if (call.db.Exists("SELECT 1 FROM competitions WHERE tournament_id = ? AND period_key = ?",
                       {tournament.id, competition.period.key})) {
        return;
    }

    // The tasks are generated as an argument, before AddCompetition inserts anything, so a failure
    // leaves no row behind that would mark the period as filled.
    try {
        AddCompetition(call.db, competition, GenerateTasks(generation, generation.taskCount, call.random));
    } catch (const GameGenerationError& error) {
        Log::Warning("Server: no tasks for tournament {}: {}", tournament.id, error.what());
    }
}

// Spares competitions added by hand (kOnce), those that have ended, and those with an entry of any
// player, even a cancelled one. A deleted row frees its period key, so that OpenCurrentPeriod can
// fill the same period anew.
void WithdrawUntouchedCompetitions(const Call& call, const Tournament& tournament) {
    call.db.Run(R"(DELETE FROM competitions
                   WHERE tournament_id = ? AND period_kind != ? AND ends_at > ?
                         AND NOT EXISTS (SELECT 1 FROM entries WHERE competition_id = competitions.id))",
                {tournament.id, kOnce, call.now});
}

}  // namespace vintaro::localserver
