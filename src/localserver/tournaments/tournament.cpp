/*
 * Maps tournaments between their table row and `Tournament`, decides who may see them, and
 * describes them to a client. A row goes through ReadTournament, then IsVisible, and on to
 * DescribeTournament, which adds the player's own standing, the prize and the running
 * competitions. A membership carries two facts: the row itself grants sight of a tournament, while
 * its `subscribed` flag tells whether the player follows it at present. A new stored field has to
 * be added to ReadTournament and StoreTournament alike.
 */
#include "localserver/tournaments/tournament.h"

#include <fmt/core.h>

#include "localserver/content/pages.h"
#include "localserver/tournaments/competition.h"

namespace vintaro::localserver {
namespace {

// Keeps a bound that is NULL distinct from a bound of 0.
std::optional<int> SmallInt(const Row& row, std::string_view column) {
    return row.IsNull(column) ? std::nullopt : std::optional(static_cast<int>(row.Int(column)));
}

// An active public tournament is open to everyone. An inactive or private one takes a membership,
// subscribed or not; ownership is not looked at here, so it grants no sight by itself.
bool IsVisible(Database& db, const Tournament& tournament, PlayerId player) {
    return (tournament.active && !tournament.IsPrivate()) || IsMember(db, tournament, player);
}

// Empty when the tournament has no owner, as a NULL parameter equals no id, and when the owner's
// player row is gone.
std::string OwnerName(Database& db, const Tournament& tournament) {
    const auto owner = db.First("SELECT name FROM players WHERE id = ?", {tournament.owner});
    return owner ? owner->Text("name") : std::string();
}

/// Adds the running competition that the player would turn to first, and how long those they cancelled still run.
void DescribeRunning(Json& answer, const std::vector<Competition>& running) {
    const Competition* current = nullptr;
    std::optional<UnixMs> hiddenUntil;
    for (const Competition& competition : running) {
        // The first awaited competition wins, or the first of all if none is awaited: with A not
        // awaited but B and C awaited, A is taken, B replaces it and C does not.
        if (!current || (!current->IsAwaited() && competition.IsAwaited())) current = &competition;
        if (competition.cancelled && !competition.IsCompleted()) {
            // The latest end counts: two cancelled ones that end on the 10th and the 17th give the
            // 17th.
            hiddenUntil = std::max(hiddenUntil.value_or(0), competition.period.end);
        }
    }
    answer.Set("hidden_until", TimeJson(hiddenUntil));
    answer.Set("current_competition_id", current ? Json(current->id) : Json());
    answer.Set("current_competition_ends_at", current ? TimeJson(current->period.end) : Json());
}

}  // namespace

Tournament ReadTournament(const Row& row) {
    return {
        .id = row.Int("id"),
        .code = row.Text("code"),
        .owner = row.OptionalInt("owner_id"),
        .inviteCode = row.Text("invite_code"),
        .name = row.Text("name"),
        .description = row.Text("description"),
        .visibility = row.Text("visibility"),
        .generationMode = row.Text("generation_mode"),
        .active = row.Bool("active"),
        .prizeImage = row.Int("prize_image_id"),
        .prizeName = row.Text("prize_name"),
        .generation =
            {
                .periodKind = row.Text("period_kind"),
                .numberSet = row.Text("gen_number_set"),
                .representation = row.Text("gen_representation"),
                .logic = row.Text("gen_logic"),
                .targetingMode = static_cast<int>(row.Int("gen_targeting_mode")),
                .minSource = SmallInt(row, "gen_min_source"),
                .maxSource = SmallInt(row, "gen_max_source"),
                .minTarget = SmallInt(row, "gen_min_target"),
                .maxTarget = SmallInt(row, "gen_max_target"),
                .level = static_cast<int>(row.Int("gen_level")),
                .taskCount = static_cast<int>(row.Int("gen_task_count")),
            },
    };
}

// Does not write `id`, `code` or `owner`, so changes to those in memory are lost. Values are bound
// by position, and their order must follow the column lists.
void StoreTournament(Database& db, const Tournament& tournament) {
    db.Run(R"(UPDATE tournaments
              SET invite_code = ?, name = ?, description = ?, visibility = ?, generation_mode = ?, active = ?,
                  prize_image_id = ?, prize_name = ?
              WHERE id = ?)",
           {tournament.inviteCode, tournament.name, tournament.description, tournament.visibility,
            tournament.generationMode, tournament.active, tournament.prizeImage, tournament.prizeName, tournament.id});

    const Generation& generation = tournament.generation;
    db.Run(R"(UPDATE tournaments
              SET period_kind = ?, gen_number_set = ?, gen_representation = ?, gen_logic = ?, gen_targeting_mode = ?,
                  gen_min_source = ?, gen_max_source = ?, gen_min_target = ?, gen_max_target = ?, gen_level = ?,
                  gen_task_count = ?
              WHERE id = ?)",
           {generation.periodKind, generation.numberSet, generation.representation, generation.logic,
            generation.targetingMode, generation.minSource, generation.maxSource, generation.minTarget,
            generation.maxTarget, generation.level, generation.taskCount, tournament.id});
}

std::vector<Tournament> VisibleTournaments(Database& db, PlayerId player) {
    std::vector<Tournament> visible;
    // Filtering happens here and not in the SQL, so that this list and RequireVisible share one
    // rule.
    for (const Row& row : db.Query("SELECT * FROM tournaments ORDER BY active DESC, id")) {
        Tournament tournament = ReadTournament(row);
        if (IsVisible(db, tournament, player)) visible.push_back(std::move(tournament));
    }
    return visible;
}

Tournament RequireVisible(Database& db, std::int64_t id, PlayerId player) {
    if (const auto row = db.First("SELECT * FROM tournaments WHERE id = ?", {id})) {
        Tournament tournament = ReadTournament(*row);
        if (IsVisible(db, tournament, player)) return tournament;
    }
    // A hidden tournament and one that does not exist get the same answer, so that trying ids does
    // not reveal a private one.
    throw Refusal(Status::NotFound, "Tournament not found");
}

// Kept apart from RequireVisible, since members may still look at an inactive tournament.
void RequireActive(const Tournament& tournament) {
    if (!tournament.active) throw Refusal(Status::Conflict, "The tournament is not active");
}

bool IsMember(Database& db, const Tournament& tournament, PlayerId player) {
    return db.Exists("SELECT 1 FROM memberships WHERE tournament_id = ? AND player_id = ?", {tournament.id, player});
}

bool IsSubscribed(Database& db, const Tournament& tournament, PlayerId player) {
    return db.Exists("SELECT 1 FROM memberships WHERE tournament_id = ? AND player_id = ? AND subscribed",
                     {tournament.id, player});
}

// Inserts a row for a newcomer and switches the flag back on for a member who had unsubscribed, so
// repeating it changes nothing. It also makes the player a member, which opens an inactive or
// private tournament to them; whether they may join is not checked here.
void Subscribe(Database& db, const Tournament& tournament, PlayerId player) {
    db.Run("INSERT INTO memberships (tournament_id, player_id) VALUES (?, ?) ON CONFLICT DO UPDATE SET subscribed = 1",
           {tournament.id, player});
}

Json DescribeTournament(const Call& call, const Tournament& tournament, PlayerId player) {
    const PrizeImage prize = LoadPrizeImage(call, tournament.prizeImage);
    const Generation& generation = tournament.generation;
    // An empty owner equals no player, so `is_owner` is false for everyone on an ownerless
    // tournament. The same flag gates the invite code, which is null for everyone but the owner of
    // a private tournament.
    const bool isOwner = tournament.owner == player;
    Json answer = Json::Object({
        {"id", tournament.id},
        {"code", tournament.code},
        {"name", tournament.name},
        {"description",
         ShownTournamentText(call, tournament.code, !tournament.owner, "description", tournament.description)},
        {"visibility", tournament.visibility},
        {"generation_mode", tournament.generationMode},
        {"period_kind", generation.periodKind},
        {"active", tournament.active},
        {"is_owner", isOwner},
        {"owner_name", OwnerName(call.db, tournament)},
        {"subscribed", IsSubscribed(call.db, tournament, player)},
        {"invite_code", isOwner && tournament.IsPrivate() ? Json(tournament.inviteCode) : Json()},
        {"prize_collectible_id", tournament.prizeImage},
        {"prize_collectible_code", prize.code},
        {"prize_collectible_name", prize.name},
        {"prize_name",
         ShownTournamentText(call, tournament.code, !tournament.owner, "prize_name", tournament.prizeName)},
        {"prize_image_url", PrizeImageUrl(prize.code)},
        {"gen_number_set", generation.numberSet},
        {"gen_representation", generation.representation},
        {"gen_logic", generation.logic},
        {"gen_targeting_mode", generation.targetingMode},
        {"gen_min_source", generation.minSource},
        {"gen_max_source", generation.maxSource},
        {"gen_min_target", generation.minTarget},
        {"gen_max_target", generation.maxTarget},
        {"gen_level", generation.level},
        {"gen_task_count", generation.taskCount},
    });
    DescribeRunning(answer, RunningCompetitions(call, tournament, player));
    return answer;
}

PrizeImage LoadPrizeImage(const Call& call, std::int64_t id) {
    // value() throws if there is no such image, so callers must pass an id that exists. `built_in`
    // is selected because ShownImageName reads it.
    const Row row =
        call.db.First("SELECT code, name, png IS NULL AS built_in FROM prize_images WHERE id = ?", {id}).value();
    return {row.Text("code"), ShownImageName(call, row)};
}

std::string ShownImageName(const Call& call, const Row& image) {
    const std::string& name = image.Text("name");
    if (!image.Bool("built_in")) return name;
    // An uploaded picture's name was returned above as typed; a built-in one is looked up by its
    // code, for example under "prize.star", with the stored name handed along.
    return SeededText(call.request, fmt::format("prize.{}", image.Text("code")), name);
}

// An owner's text is shown as written. For an ownerless tournament with the code "weekly", the
// description is looked up under "tournament.weekly.description".
std::string ShownTournamentText(const Call& call, std::string_view code, bool ownerless, std::string_view member,
                                const std::string& text) {
    if (!ownerless) return text;
    return SeededText(call.request, fmt::format("tournament.{}.{}", code, member), text);
}

// Depends on the code alone, so a renamed picture keeps its address.
std::string PrizeImageUrl(const std::string& code) {
    return "/static/collectibles/" + code + ".png";
}

}  // namespace vintaro::localserver
