// A competition: one stage of a tournament, with its tasks and each player's progress through them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/rules/game.h"
#include "localserver/tournaments/periods.h"
#include "localserver/tournaments/tournament.h"

namespace vintaro::localserver {

/// As one player sees it.
struct Competition {
    std::int64_t id = 0;
    std::int64_t tournament = 0;
    std::string periodKind;
    Period period;
    std::string title;
    /// 0 for tasks that were not generated.
    std::int64_t level = 0;
    std::int64_t gamesTotal = 0;

    std::optional<UnixMs> startedAt;
    std::int64_t solved = 0;
    bool cancelled = false;

    bool IsRunning(UnixMs now) const { return period.start <= now && now < period.end; }
    bool IsCompleted() const { return solved >= gamesTotal; }
    /// The player has neither finished it nor put it away.
    bool IsAwaited() const { return !IsCompleted() && !cancelled; }
};

std::optional<Competition> FindCompetition(Database& db, std::int64_t id, PlayerId player);
/// Both newest first; the history reaches back only so far.
std::vector<Competition> RunningCompetitions(const Call& call, const Tournament& tournament, PlayerId player);
std::vector<Competition> RecentCompetitions(Database& db, const Tournament& tournament, PlayerId player);

/// Writes the player's part of it.
void StoreProgress(Database& db, const Competition& competition, PlayerId player);

/// Takes tournament, period, title and level from `competition`; returns the new id.
std::int64_t AddCompetition(Database& db, const Competition& competition, const std::vector<Game>& tasks);
/// `seq` counts from 1.
Game LoadTask(Database& db, const Competition& competition, std::int64_t seq);

/// Gives an active automatic tournament the competition of the present period, unless it has it.
/// Should the generator find no tasks, that is logged and the next call tries again.
void OpenCurrentPeriod(const Call& call, const Tournament& tournament);
/// Takes back the running generated competitions that nobody has touched, to make way for new settings.
void WithdrawUntouchedCompetitions(const Call& call, const Tournament& tournament);

}  // namespace vintaro::localserver
