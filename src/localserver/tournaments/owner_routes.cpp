// What an account does with tournaments of its own: creating, editing, inviting, and adding competitions by hand.
#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "board/generator/game_source.h"
#include "localserver/accounts/sessions.h"
#include "localserver/http/fields.h"
#include "localserver/routes.h"
#include "localserver/storage/secrets.h"
#include "localserver/tournaments/competition.h"
#include "localserver/tournaments/tasks.h"

namespace vintaro::localserver {
namespace {

// Shortest and longest text. A prize name may be empty by its length, but CheckPrize then refuses
// it.
constexpr Length kNameLength{1, 128};
constexpr Length kTitleLength{0, 128};
constexpr Length kDescriptionLength{0, 512};
constexpr Length kPrizeNameLength{0, 64};
constexpr int kMaxLevel = 10;
// Far fewer than by hand, as these are generated while the request that opens the period waits.
constexpr int kMaxGeneratedTasks = 10;
/// The game's limit fields take seven characters.
constexpr int kLargestLimit = 9'999'999;
/// Twenty files of thirty games, the most that the game sends.
constexpr std::size_t kMaxManualTasks = 600;
/// Room for the largest task in each place.
constexpr std::size_t kMaxCompetitionBytes = kMaxManualTasks * (std::size_t{16} << 10);
// 8,784 hours, the length of a leap year.
constexpr int kMaxDurationHours = 366 * 24;
// For the tournament's code and its invite code alike.
constexpr std::size_t kCodeLength = 10;

// A tournament that the player may see but does not own is refused with 403. The result is a copy,
// which reaches the database only through Store.
Tournament RequireOwned(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    Tournament tournament = RequireVisible(call.db, call.Id(), player);
    if (tournament.owner != player) throw Refusal(Status::Forbidden, "Only the owner may do this");
    return tournament;
}

// Writes the whole tournament and answers with its description as the owner sees it. Needs an
// owner: Create sets one, and the other callers come through RequireOwned.
Response Store(const Call& call, const Tournament& tournament, Status status = Status::Ok) {
    StoreTournament(call.db, tournament);
    return Response::Of(DescribeTournament(call, tournament, tournament.owner.value()), status);
}

/// Leaves `value` as it is when the body lacks the member.
void TakeInt(const Fields& body, std::string_view name, int min, int max, auto& value) {
    if (body.Has(name)) value = static_cast<int>(body.Int(name, min, max));
}

void ApplyGeneration(const Fields& body, Generation& generation) {
    if (body.Has("period_kind")) {
        // kOnce is accepted here because the mode may be manual; CheckGeneration refuses it for an
        // automatic tournament.
        generation.periodKind = body.OneOf("period_kind", {"daily", "weekly", "monthly", "quarterly", "yearly", kOnce});
    }
    if (body.Has("gen_logic")) generation.logic = body.OneOf("gen_logic", {"hex", "tet", "ring"});
    if (body.Has("gen_number_set")) {
        const auto set = NumberSet::TryParse(body.Text("gen_number_set", kIdLength));
        if (!set) throw Invalid("gen_number_set", "is not a number set");
        // Keeps the code of the parsed set rather than the text that was sent, so that
        // CheckGeneration can parse it again.
        generation.numberSet = set->Code;
    }
    if (body.Has("gen_representation")) {
        const auto* representation = NumberRepresentation::TryGet(body.Text("gen_representation", kIdLength));
        if (!representation) throw Invalid("gen_representation", "is not a number representation");
        generation.representation = representation->Code;
    }
    // The bound is the last mode accepted; one added to the enum after ValueOnly would be refused
    // until this line changes.
    TakeInt(body, "gen_targeting_mode", 0, static_cast<int>(TargetingMode::ValueOnly), generation.targetingMode);
    // Each limit is taken alone, since a draft may send one of a pair. Whether minimum and maximum
    // agree is judged in CheckGeneration, once the draft is laid over the stored values.
    TakeInt(body, "gen_min_source", -kLargestLimit, kLargestLimit, generation.minSource);
    TakeInt(body, "gen_max_source", -kLargestLimit, kLargestLimit, generation.maxSource);
    TakeInt(body, "gen_min_target", -kLargestLimit, kLargestLimit, generation.minTarget);
    TakeInt(body, "gen_max_target", -kLargestLimit, kLargestLimit, generation.maxTarget);
    TakeInt(body, "gen_level", 1, kMaxLevel, generation.level);
    TakeInt(body, "gen_task_count", 1, kMaxGeneratedTasks, generation.taskCount);
}

/// A draft holds only the members that change.
void ApplyDraft(const Fields& body, Tournament& tournament) {
    // A new tournament has no name yet, so the member is read even when it is absent and falls
    // under the minimum length of 1. An update without it keeps the stored name.
    if (body.Has("name") || tournament.name.empty()) tournament.name = body.Line("name", kNameLength);
    if (body.Has("description")) tournament.description = Trim(body.Text("description", kDescriptionLength));
    if (body.Has("visibility")) tournament.visibility = body.OneOf("visibility", {"open", "private"});
    if (body.Has("generation_mode")) tournament.generationMode = body.OneOf("generation_mode", {"auto", "manual"});
    // Any number passes here; CheckPrize looks up whether such an image exists and may be used.
    if (body.Has("prize_collectible_id")) tournament.prizeImage = body.Int("prize_collectible_id");
    if (body.Has("prize_name")) tournament.prizeName = body.Line("prize_name", kPrizeNameLength);
    if (body.Has("active")) tournament.active = body.Bool("active");
    ApplyGeneration(body, tournament.generation);
}

// Runs on the finished tournament, not on the draft, so an update that leaves the prize alone is
// still refused if its stored prize no longer passes.
void CheckPrize(Database& db, const Tournament& tournament) {
    if (tournament.prizeName.empty()) throw Refusal(Status::BadRequest, "prize name is required");
    // Compared with the owner's other tournaments, deactivated ones included. Its own row is left
    // out, or no update could keep its prize name.
    for (const Row& other : db.Query("SELECT prize_name FROM tournaments WHERE owner_id = ? AND id != ?",
                                     {tournament.owner, tournament.id})) {
        if (EqualsIgnoreCase(other.Text("prize_name"), tournament.prizeName)) {
            throw Refusal(Status::Conflict, "prize name already used");
        }
    }
    // An image without a stored png is open to every owner, one with a png only to the owner it
    // belongs to.
    if (!db.Exists("SELECT 1 FROM prize_images WHERE id = ? AND (png IS NULL OR owner_id = ?)",
                   {tournament.prizeImage, tournament.owner})) {
        throw Refusal(Status::BadRequest, "Choose one of the prize images");
    }
}

// A missing limit is never reversed, and equal limits are allowed: 5 and 3 are reversed, 5 and 5
// are not.
bool IsReversed(std::optional<int> min, std::optional<int> max) {
    return min && max && *min > *max;
}

/// Tells the owner now what would otherwise be an empty mailbox later. The game shows these texts as they are.
void CheckGeneration(const Generation& generation, Random& random) {
    if (generation.periodKind == kOnce) throw Refusal(Status::Unprocessable, "An automatic tournament needs a period");
    // value() relies on ApplyGeneration, which stores a number set only after parsing it.
    const NumberSetSpec set = NumberSet::TryParse(generation.numberSet).value();
    // Sanitizing gives back another code when the set does not suit the logic, so any difference
    // means that the two do not go together.
    if (NumberSet::SanitizeCodeForLogic(set.Code, GameLogicKindInfo::TryParse(generation.logic).value()) != set.Code) {
        throw Refusal(Status::Unprocessable, "This kind of game cannot be played with that number set");
    }
    // The order of the limits matters only for a set that is not finite; for a finite one they are
    // not compared.
    if (!set.IsFinite() && (IsReversed(generation.minSource, generation.maxSource) ||
                            IsReversed(generation.minTarget, generation.maxTarget))) {
        throw Refusal(Status::Unprocessable, "A minimum is above its maximum");
    }
    try {
        // Makes one task and drops it; only the exception counts. A later run for the full task
        // count can still fail, which OpenCurrentPeriod logs.
        GenerateTasks(generation, 1, random);
    } catch (const GameGenerationError&) {
        throw Refusal(Status::Unprocessable, "No puzzles can be made within these limits");
    }
}

Response Create(const Call& call) {
    const PlayerId owner = RequireSession(call).account;
    Tournament tournament{.code = NewCode(kCodeLength), .owner = owner, .inviteCode = NewCode(kCodeLength)};
    ApplyDraft(Fields(call.request), tournament);
    // All checks come before the insert, so a refused request leaves no tournament behind.
    CheckPrize(call.db, tournament);
    if (!tournament.IsManual()) CheckGeneration(tournament.generation, call.random);

    // Inserts just the code and the owner to obtain the id, which the subscription and the first
    // competition refer to. Store fills in the remaining columns at the end.
    tournament.id = call.db.Insert("INSERT INTO tournaments (code, owner_id) VALUES (?, ?)", {tournament.code, owner});
    Subscribe(call.db, tournament, owner);
    OpenCurrentPeriod(call, tournament);
    return Store(call, tournament, Status::Created);
}

Response Update(const Call& call) {
    const Tournament before = RequireOwned(call);
    Tournament tournament = before;
    ApplyDraft(Fields(call.request), tournament);
    CheckPrize(call.db, tournament);
    // Only new settings or a new mode withdraw competitions; a changed name or prize leaves them
    // running. Switching to manual skips the check but still withdraws the untouched generated
    // ones.
    if (tournament.generation != before.generation || tournament.generationMode != before.generationMode) {
        if (!tournament.IsManual()) CheckGeneration(tournament.generation, call.random);
        WithdrawUntouchedCompetitions(call, tournament);
    }
    // After the withdrawal, so that the present period is filled with the new settings. It is
    // called for unchanged settings too, so a tournament that is made active again gets its
    // competition at once.
    OpenCurrentPeriod(call, tournament);
    return Store(call, tournament);
}

// Nothing is deleted: the mailbox passes over an inactive tournament and RequirePlayable refuses
// its competitions, until an update with "active" set to true brings them back.
Response Deactivate(const Call& call) {
    Tournament tournament = RequireOwned(call);
    tournament.active = false;
    return Store(call, tournament);
}

// Replaces the code in the tournament alone; memberships are not touched, so those who have joined
// stay.
Response ReplaceInviteCode(const Call& call) {
    Tournament tournament = RequireOwned(call);
    tournament.inviteCode = NewCode(kCodeLength);
    return Store(call, tournament);
}

Response RemoveMember(const Call& call) {
    const Tournament tournament = RequireOwned(call);
    const PlayerId member = call.Id(1);
    if (tournament.owner == member) throw Refusal(Status::BadRequest, "The owner cannot be removed");
    // The number of deleted rows tells whether there was such a member, without a query
    // beforehand. The player's entries and awards are not part of this statement.
    if (call.db.Run("DELETE FROM memberships WHERE tournament_id = ? AND player_id = ?", {tournament.id, member}) ==
        0) {
        throw Refusal(Status::NotFound, "Member not found");
    }
    return Response::Done();
}

std::vector<Game> ReadTasks(const Fields& body) {
    const Json::ItemList& items = body.List("tasks");
    // The count is checked before the vector is allocated and the games are read, so an oversized
    // list costs no further work.
    if (items.empty() || items.size() > kMaxManualTasks) {
        throw Invalid("tasks", fmt::format("must be 1 to {} games", kMaxManualTasks));
    }
    std::vector<Game> tasks(items.size());
    std::transform(items.begin(), items.end(), tasks.begin(), ReadTask);
    return tasks;
}

Response AddManualCompetition(const Call& call) {
    const Tournament tournament = RequireOwned(call);
    RequireActive(tournament);
    if (!tournament.IsManual()) throw Refusal(Status::Conflict, "This tournament makes its competitions itself");

    // The large body is read only after owner, activity and mode have been checked.
    const Fields body(call.request, BodySize::Large);
    const UnixMs duration = body.Int("duration_hours", 1, kMaxDurationHours) * kMsPerHour;
    // Gives the competition its period key: with two earlier ones by hand it becomes "#3". A count
    // always yields a row, so value() holds, and WithdrawUntouchedCompetitions spares these rows,
    // so it does not make a number come up twice.
    const auto earlier =
        call.db.First("SELECT count(*) AS total FROM competitions WHERE tournament_id = ? AND period_kind = ?",
                      {tournament.id, kOnce});
    const Competition competition{
        .tournament = tournament.id,
        .periodKind = std::string(kOnce),
        .period = {fmt::format("#{}", earlier.value().Int("total") + 1), call.now, call.now + duration},
        .title = body.Has("title") ? body.Line("title", kTitleLength) : "",
    };
    // ReadTasks finishes before AddCompetition inserts anything, so a list that is refused leaves
    // no half-filled competition.
    const std::int64_t id = AddCompetition(call.db, competition, ReadTasks(body));
    return Response::Of(Json::Object({{"competition_id", id}}), Status::Created);
}

}  // namespace

void AddOwnerRoutes(Router& router) {
    router.AddApi("POST", "/tournaments", Create).NeedsAccount().StoresContent();
    router.AddApi("PATCH", "/tournaments/*", Update);
    router.AddApi("DELETE", "/tournaments/*", Deactivate);
    router.AddApi("POST", "/tournaments/*/invite-code", ReplaceInviteCode);
    router.AddApi("DELETE", "/tournaments/*/members/*", RemoveMember);
    // The one route here with a body limit of its own: 600 games of 16 KiB, or 9,830,400 bytes. It
    // has to grow with kMaxManualTasks, from which it is worked out.
    router.AddApi("POST", "/tournaments/*/competitions", AddManualCompetition, kMaxCompetitionBytes).StoresContent();
}

}  // namespace vintaro::localserver
