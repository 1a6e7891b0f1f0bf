// What any player does with tournaments: browsing, subscribing and joining by invitation.
#include "localserver/http/fields.h"
#include "localserver/routes.h"
#include "localserver/storage/secrets.h"
#include "localserver/tournaments/competition.h"

namespace vintaro::localserver {
namespace {

// Called for one tournament at a time, after visibility has been settled, so it can only narrow
// the list. An empty filter counts as "all".
bool PassesFilter(Database& db, const std::string& filter, const Tournament& tournament, PlayerId player) {
    if (filter.empty() || filter == "all") return true;
    if (filter == "subscribed") return IsSubscribed(db, tournament, player);
    if (filter == "unsubscribed") return !IsSubscribed(db, tournament, player);
    // An absent owner equals no player, so the server's own tournaments are not "mine" for anyone.
    if (filter == "mine") return tournament.owner == player;
    throw Refusal(Status::BadRequest, "Unknown filter");
}

Response List(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    const std::string filter = call.request.Query("filter");
    Json::ItemList items;
    for (const Tournament& tournament : VisibleTournaments(call.db, player)) {
        if (PassesFilter(call.db, filter, tournament, player)) {
            items.push_back(DescribeTournament(call, tournament, player));
        }
    }
    return Response::Items(std::move(items));
}

// The order of the checks decides. A competition completed last week is no longer running, but
// stays "completed" because that is asked first; a cancelled one likewise stays "cancelled" after
// its period. Only what is neither can be "missed", and "open" means running but not yet started.
std::string_view StatusOf(const Competition& competition, UnixMs now) {
    if (competition.IsCompleted()) return "completed";
    if (competition.cancelled) return "cancelled";
    if (!competition.IsRunning(now)) return "missed";
    return competition.startedAt ? "in_progress" : "open";
}

Json History(const Call& call, const Tournament& tournament, PlayerId player) {
    Json history = Json::Array();
    for (const Competition& competition : RecentCompetitions(call.db, tournament, player)) {
        // Each status is taken at call.now, the one time of the request, so that two entries
        // cannot disagree about which period is over.
        history.Push(Json::Object({
            {"competition_id", competition.id},
            {"title", competition.title},
            {"period_key", competition.period.key},
            {"starts_at", TimeJson(competition.period.start)},
            {"ends_at", TimeJson(competition.period.end)},
            {"status", StatusOf(competition, call.now)},
            {"solved", competition.solved},
            {"games_total", competition.gamesTotal},
        }));
    }
    return history;
}

/// Its lists cover the same competitions as the history, whose length the game shows them against.
Json DescribeMember(Database& db, const Tournament& tournament, const Row& member) {
    Json started = Json::Array();
    Json completed = Json::Array();
    for (const Competition& competition : RecentCompetitions(db, tournament, member.Int("id"))) {
        // The two tests are independent: a competition that was started and then completed is in
        // both lists.
        if (competition.startedAt) started.Push(competition.id);
        if (competition.IsCompleted()) completed.Push(competition.id);
    }
    return Json::Object({
        {"app_player_id", member.Int("id")},
        {"name", member.Text("name")},
        {"subscribed", member.Bool("subscribed")},
        {"completed_competition_ids", std::move(completed)},
        {"started_competition_ids", std::move(started)},
    });
}

Json Members(Database& db, const Tournament& tournament) {
    Json members = Json::Array();
    // Players who have unsubscribed are listed too, since their membership row remains;
    // "subscribed" tells them apart. Sorting by rowid gives the members a stable order that a
    // change of name or subscription does not disturb.
    for (const Row& member : db.Query(R"(SELECT id, name, subscribed FROM memberships JOIN players ON id = player_id
                                         WHERE tournament_id = ? ORDER BY memberships.rowid)",
                                      {tournament.id})) {
        // This reads the competitions anew for each member, so the cost of the answer grows with
        // the number of members.
        members.Push(DescribeMember(db, tournament, member));
    }
    return members;
}

Response Detail(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    const Tournament tournament = RequireVisible(call.db, call.Id(), player);
    // Has to come before the answer is put together, so that the description, the history and the
    // members' lists reflect what it did.
    OpenCurrentPeriod(call, tournament);
    return Response::Of(Json::Object({
        {"tournament", DescribeTournament(call, tournament, player)},
        {"history", History(call, tournament, player)},
        {"members", tournament.owner == player ? Members(call.db, tournament) : Json()},
    }));
}

Response SubscribeTo(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    const Tournament tournament = RequireVisible(call.db, call.Id(), player);
    // Asked after visibility, so that a hidden tournament is answered with 404 whether it is
    // active or not. Visibility alone is not enough, because members also see their inactive
    // tournaments.
    RequireActive(tournament);
    Subscribe(call.db, tournament, player);
    return Response::Of(DescribeTournament(call, tournament, player));
}

/// The player stays a member, and so can come back to a private tournament without a new invitation.
Response Unsubscribe(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    const Tournament tournament = RequireVisible(call.db, call.Id(), player);
    // For a player who is not a member this matches no row, and the answer is still a success;
    // repeating the call changes nothing either. Activity is not required, so a player can also
    // leave an inactive tournament.
    call.db.Run("UPDATE memberships SET subscribed = 0 WHERE tournament_id = ? AND player_id = ?",
                {tournament.id, player});
    return Response::Of(DescribeTournament(call, tournament, player));
}

Response Unhide(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    const Tournament tournament = RequireVisible(call.db, call.Id(), player);
    // Takes back the cancelling of competitions that still run; those whose period is over keep
    // their status. Progress is stored only for the ones that change, which then count as "open"
    // or "in_progress" again.
    for (Competition& competition : RunningCompetitions(call, tournament, player)) {
        if (!competition.cancelled) continue;
        competition.cancelled = false;
        StoreProgress(call.db, competition, player);
    }
    return Response::Of(DescribeTournament(call, tournament, player));
}

// The code takes the place of RequireVisible, which would hide a private tournament from someone
// not yet a member. An unknown code, an inactive tournament and one that is no longer private all
// give the same 404.
Tournament RequireInvitation(Database& db, std::string_view code) {
    const auto row = db.First("SELECT * FROM tournaments WHERE invite_code = ? AND visibility = 'private' AND active",
                              {NormalizeCode(code)});
    if (!row) throw Refusal(Status::NotFound, "Invite code not found");
    return ReadTournament(*row);
}

Response PreviewInvitation(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    // Shows the tournament without subscribing the player, who is therefore still no member and
    // needs the code again in Join.
    return Response::Of(DescribeTournament(call, RequireInvitation(call.db, call.arguments[0]), player));
}

Response Join(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    const Tournament tournament = RequireInvitation(call.db, Fields(call.request).Text("code", kIdLength));
    // Makes the player a member, after which the routes that take an id find this private
    // tournament for them as well.
    Subscribe(call.db, tournament, player);
    return Response::Of(DescribeTournament(call, tournament, player));
}

}  // namespace

void AddTournamentRoutes(Router& router) {
    router.AddApi("GET", "/tournaments", List);
    router.AddApi("GET", "/tournaments/invite/*", PreviewInvitation);
    router.AddApi("POST", "/tournaments/join", Join);
    router.AddApi("GET", "/tournaments/*", Detail);
    router.AddApi("POST", "/tournaments/*/subscribe", SubscribeTo);
    router.AddApi("POST", "/tournaments/*/unsubscribe", Unsubscribe);
    router.AddApi("POST", "/tournaments/*/unhide", Unhide);
}

}  // namespace vintaro::localserver
