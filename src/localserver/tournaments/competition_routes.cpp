// Playing competitions: the mailbox list, starting, solving and cancelling.
#include "exchange/game_payload.h"
#include "localserver/http/fields.h"
#include "localserver/routes.h"
#include "localserver/tournaments/competition.h"
#include "localserver/tournaments/tasks.h"

namespace vintaro::localserver {
namespace {

/// The calling player in the competition that the path names.
struct Participation {
    PlayerId player = 0;
    Tournament tournament;
    Competition competition;
};

// The path names only the competition, so the tournament is found through its row. Progress is
// already that of the calling player, and the handlers change this copy before they store it.
Participation RequireParticipation(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    const auto competition = FindCompetition(call.db, call.Id(), player);
    if (!competition) throw Refusal(Status::NotFound, "Competition not found");
    const Tournament tournament = RequireVisible(call.db, competition->tournament, player);
    // Seeing a tournament is not enough to play in it; membership is checked on its own.
    if (!IsMember(call.db, tournament, player)) throw Refusal(Status::Forbidden, "Not a member of this tournament");
    return {player, tournament, *competition};
}

// Completion is tested first, so a player who finished is told so even after the period has ended.
// A cancelled competition passes here, since Cancel uses this check too.
void RequireUndecided(const Call& call, const Competition& competition) {
    if (competition.IsCompleted()) throw Refusal(Status::Conflict, "The competition is already completed");
    if (!competition.IsRunning(call.now)) throw Refusal(Status::Conflict, "The competition is over");
}

void RequirePlayable(const Call& call, const Tournament& tournament, const Competition& competition) {
    // For its members, the owner's deactivation cancels what runs.
    if (!tournament.active) throw Refusal(Status::Conflict, "The competition was cancelled");
    // Before the player's own cancellation, so that one both cancelled and past its end is
    // reported as over.
    RequireUndecided(call, competition);
    if (competition.cancelled) throw Refusal(Status::Conflict, "The competition was cancelled");
}

/// What the answers of the list, a start and a solve have in common.
Json Progress(const Tournament& tournament, const Competition& competition) {
    return Json::Object({
        {"competition_id", competition.id},
        {"tournament_id", tournament.id},
        {"tournament_name", tournament.name},
        {"period_key", competition.period.key},
        {"games_total", competition.gamesTotal},
        {"next_seq", competition.solved + 1},
    });
}

// Only for a competition that is not completed: with all 5 of 5 tasks solved it would look for
// task 6 and throw a 404.
Json NextTask(Database& db, const Competition& competition) {
    const std::int64_t seq = competition.solved + 1;
    const Game task = LoadTask(db, competition, seq);
    return Json::Object({{"seq", seq}, {"game_id", GamePayload::ComputeGameId(task)}, {"task", TaskJson(task)}});
}

Json MailboxItem(const Call& call, const Tournament& tournament, const Competition& competition, PlayerId player) {
    const PrizeImage prize = LoadPrizeImage(call, tournament.prizeImage);
    return Progress(tournament, competition)
        .Set("id", competition.id)
        .Set("title", competition.title)
        .Set("tournament_code", tournament.code)
        .Set("is_owner", tournament.owner == player)
        .Set("period_kind", competition.periodKind)
        .Set("complexity_level", competition.level)
        .Set("prize_collectible_code", prize.code)
        .Set("prize_collectible_name", prize.name)
        .Set("prize_image_url", PrizeImageUrl(prize.code))
        .Set("starts_at", TimeJson(competition.period.start))
        .Set("ends_at", TimeJson(competition.period.end))
        .Set("started_at", TimeJson(competition.startedAt));
}

Response ListActive(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    Json::ItemList items;
    for (const Tournament& tournament : VisibleTournaments(call.db, player)) {
        if (!tournament.active || !IsSubscribed(call.db, tournament, player)) continue;
        // Must come before the query below, so that a competition opened by this very request is
        // in its list. A GET can therefore write to the database.
        OpenCurrentPeriod(call, tournament);
        for (const Competition& competition : RunningCompetitions(call, tournament, player)) {
            // Completed and cancelled competitions drop out here, although they are still running.
            if (competition.IsAwaited()) items.push_back(MailboxItem(call, tournament, competition, player));
        }
    }
    return Response::Items(std::move(items));
}

Response Start(const Call& call) {
    auto [player, tournament, competition] = RequireParticipation(call);
    RequirePlayable(call, tournament, competition);
    // A second start keeps the first time and hands out the task that the player had reached, so
    // starting again is also how to resume.
    competition.startedAt = competition.startedAt.value_or(call.now);
    StoreProgress(call.db, competition, player);
    return Response::Of(Progress(tournament, competition).Set("game", NextTask(call.db, competition)));
}

/// Returns how many awards were granted: none if the player has this one already.
int GrantAward(const Call& call, const Tournament& tournament, const Competition& competition, PlayerId player) {
    // A conflict with an existing award inserts nothing and counts as 0 rows, which Solve passes
    // on as the quantity. The names are copied into the award, so it keeps them when the
    // tournament is edited later.
    return call.db.Run(
        R"(INSERT INTO awards
               (player_id, competition_id, tournament_id, tournament_name, prize_name, prize_image_id, granted_at)
           VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING)",
        {player, competition.id, tournament.id, tournament.name, tournament.prizeName, tournament.prizeImage,
         call.now});
}

Response Solve(const Call& call) {
    auto [player, tournament, competition] = RequireParticipation(call);
    // The second star of the path; the first is the competition.
    const std::int64_t seq = call.Id(1);
    const Game task = LoadTask(call.db, competition, seq);

    // A task that is solved already was sent again because its answer got lost; it is answered with the present state.
    const bool isNew = seq > competition.solved;
    // With 3 tasks solved, task 4 is accepted, task 5 is a conflict, and tasks 1 to 3 count as
    // repeats. Repeats skip these checks, so a lost answer can be fetched again even after the
    // competition has ended or been cancelled.
    if (isNew) {
        RequirePlayable(call, tournament, competition);
        if (!competition.startedAt || seq != competition.solved + 1) {
            throw Refusal(Status::Conflict, "This is not the current task");
        }
    }
    // Repeats must bring a right solution as well; nothing has been stored up to here, so a
    // refusal leaves the progress as it was.
    RequireSolution(task, Fields(call.request).Object("solution")["sol"]);
    if (isNew) {
        // `isNew` was settled before this line and must not be worked out again after it, when seq
        // would equal solved.
        competition.solved = seq;
        StoreProgress(call.db, competition, player);
        NoteActivity(call, player);
    }

    Json answer = Progress(tournament, competition).Set("solved_seq", seq).Set("completed", competition.IsCompleted());
    // Reached by the last solve and by any repeat after it. The repeat runs GrantAward again,
    // which then grants 0 if the award is there.
    if (competition.IsCompleted()) {
        answer.Set("awarded_collectible_code", LoadPrizeImage(call, tournament.prizeImage).code);
        answer.Set("awarded_quantity", GrantAward(call, tournament, competition, player));
    } else {
        answer.Set("next_game", NextTask(call.db, competition));
    }
    return Response::Of(answer);
}

Response Cancel(const Call& call) {
    auto [player, tournament, competition] = RequireParticipation(call);
    // Neither an inactive tournament nor an earlier cancellation stands in the way, so cancelling
    // twice succeeds. Start and Solve refuse the competition from then on, and the solved count
    // stays in the entry.
    RequireUndecided(call, competition);
    competition.cancelled = true;
    StoreProgress(call.db, competition, player);
    return Response::Done();
}

}  // namespace

// Handlers read the stars by position, Id() for the first and Id(1) for the second, so a path
// cannot change their order without its handler.
void AddCompetitionRoutes(Router& router) {
    router.AddApi("GET", "/competitions/active", ListActive);
    router.AddApi("POST", "/competitions/*/start", Start);
    router.AddApi("POST", "/competitions/*/games/*/solve", Solve);
    router.AddApi("POST", "/competitions/*/cancel", Cancel);
}

}  // namespace vintaro::localserver
