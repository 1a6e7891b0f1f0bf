/*
 * Turns the JSON answers of the tournament endpoints into plain records, and a draft back into the
 * body of a request. The parsers of single records refuse anything but an object, while the list
 * parsers send each entry through ParseEach, which leaves out what its parser refuses. ParseDetail
 * joins one tournament with its history and, where they are given, its members. In the other
 * direction, Draft::From copies the writable fields of a tournament, and Draft::ToJson writes
 * those that are set.
 */
#include "competitions/tournaments/tournament_records.h"

#include <algorithm>

#include "base/json.h"
#include "base/runtime.h"
#include "competitions/competition_api.h"

namespace vintaro::TournamentApi {

namespace {

using CompetitionApi::ReadBool;
using CompetitionApi::ReadDateTime;
using CompetitionApi::ReadInt;
using CompetitionApi::ReadString;

// Keeps an unset limit apart from a limit of 0. ReadInt returns a plain number and cannot express
// absence, so null has to be tested before it is called.
std::optional<int> ReadNullableInt(const Json& record, std::string_view key) {
    if (record[key].IsNull()) return std::nullopt;
    return ReadInt(record, key);
}

// Keeps the order of the list. A null entry counts as 0, and an entry that ConvertToInt refuses is
// skipped, so [7, null] gives 7 and 0, and the result can be shorter than the list.
std::vector<int> ReadIntList(const Json& record, std::string_view key) {
    std::vector<int> numbers;
    for (const Json& item : record[key].Items()) {
        // The condition tests whether there is a number, not whether it differs from 0, so a 0 is
        // kept as well.
        if (const std::optional<int> number = item.IsNull() ? 0 : CompetitionApi::ConvertToInt(item)) {
            numbers.push_back(*number);
        }
    }
    return numbers;
}

// The record type follows from the parser that is passed in. One bad entry costs only itself: the
// others are kept in their order, and positions in the result need not match those in the JSON.
template <typename Record>
std::vector<Record> ParseEach(const Json& list, std::optional<Record> (*parse)(const Json&)) {
    std::vector<Record> records;
    for (const Json& item : list.Items()) {
        if (std::optional<Record> record = parse(item)) records.push_back(std::move(*record));
    }
    return records;
}

// An entry without an id is still accepted and has the id 0, which is why RunningCompetition looks
// only for ids above 0. A missing total reads as kDefaultTaskCount, so such an entry shows 0 of 3
// solved rather than 0 of 0.
std::optional<HistoryItem> ParseHistoryItem(const Json& item) {
    if (!item.IsObject()) return std::nullopt;
    return HistoryItem{
        .competition_id = ReadInt(item, "competition_id"),
        .title = ReadString(item, "title"),
        .period_key = ReadString(item, "period_key"),
        .starts_at = ReadDateTime(item, "starts_at"),
        .ends_at = ReadDateTime(item, "ends_at"),
        .status = ReadString(item, "status"),
        .solved = ReadInt(item, "solved"),
        .games_total = ReadInt(item, "games_total", kDefaultTaskCount),
    };
}

std::optional<Member> ParseMember(const Json& item) {
    if (!item.IsObject()) return std::nullopt;
    return Member{
        .app_player_id = ReadInt(item, "app_player_id"),
        .name = ReadString(item, "name"),
        .subscribed = ReadBool(item, "subscribed"),
        .completed_competition_ids = ReadIntList(item, "completed_competition_ids"),
        .started_competition_ids = ReadIntList(item, "started_competition_ids"),
    };
}

}  // namespace

bool Tournament::IsHidden() const {
    if (!hidden_until) return false;
    // For a time without a zone, Utc() takes the clock reading as if it were UTC, and the next
    // step shifts it. With a local offset of two hours, 18:00 becomes 16:00 UTC.
    UnixMs until = hidden_until->Utc();
    // Here a time without a zone is the player's local time.
    if (!hidden_until->offset) until -= Runtime::Current().GetClock().LocalOffset(until);
    // At the exact moment itself the tournament is no longer hidden.
    return until > Now::Utc();
}

// The result points into the history of this detail, so it must not be used after the history
// changes or the detail is gone.
const HistoryItem* Detail::RunningCompetition() const {
    // Without the test for an id above 0, a tournament with no current competition, whose id is 0,
    // would match a history entry that came without an id.
    if (!tournament || tournament->current_competition_id <= 0) return nullptr;
    // Only the first entry with this id counts. If that one is no longer running, the answer is
    // null, and no later entry is tried.
    const auto current = std::ranges::find(history, tournament->current_competition_id, &HistoryItem::competition_id);
    return current != history.end() && current->IsRunning() ? &*current : nullptr;
}

// Every text is set, even an empty one, and is therefore sent. The limits and the level stay unset
// where the tournament has none.
Draft Draft::From(const Tournament& tournament) {
    const int prizeId = tournament.prize_collectible_id;
    return {
        .name = tournament.name,
        .description = tournament.description,
        .visibility = tournament.visibility,
        .generation_mode = tournament.generation_mode,
        .period_kind = tournament.period_kind,
        .prize_collectible_id = prizeId > 0 ? std::optional(prizeId) : std::nullopt,
        .prize_name = tournament.prize_name,
        .gen_number_set = tournament.gen_number_set,
        .gen_representation = tournament.gen_representation,
        .gen_logic = tournament.gen_logic,
        .gen_targeting_mode = tournament.gen_targeting_mode,
        .gen_min_source = tournament.gen_min_source,
        .gen_max_source = tournament.gen_max_source,
        .gen_min_target = tournament.gen_min_target,
        .gen_max_target = tournament.gen_max_target,
        .gen_level = tournament.gen_level,
        .gen_task_count = tournament.gen_task_count,
    };
}

std::string Draft::ToJson() const {
    Json::MemberList members{
        {"name", name},
        {"description", description},
        {"visibility", visibility},
        {"generation_mode", generation_mode},
        {"period_kind", period_kind},
        {"prize_collectible_id", prize_collectible_id},
        {"prize_name", prize_name},
        {"gen_number_set", gen_number_set},
        {"gen_representation", gen_representation},
        {"gen_logic", gen_logic},
        {"gen_targeting_mode", gen_targeting_mode},
        {"gen_min_source", gen_min_source},
        {"gen_max_source", gen_max_source},
        {"gen_min_target", gen_min_target},
        {"gen_max_target", gen_max_target},
        {"gen_level", gen_level},
        {"gen_task_count", gen_task_count},
        {"active", active},
    };
    // An unset field has become null by now and is taken out here. A draft in which only active is
    // set to false gives an object with that single member. It also follows that a draft cannot
    // send null for a field.
    std::erase_if(members, [](const Json::Member& member) { return member.second.IsNull(); });
    return Json::Object(std::move(members)).Dump();
}

std::optional<Tournament> ParseTournament(const Json& item) {
    // Every tournament that the server gives has its id; an answer without one is not a tournament.
    const int id = item.IsObject() ? ReadInt(item, "id") : 0;
    // One test covers an item that is not an object, a missing id and an id that is not positive,
    // since the first two give 0 above.
    if (id <= 0) return std::nullopt;
    return Tournament{
        .id = id,
        .code = ReadString(item, "code"),
        .name = ReadString(item, "name"),
        .description = ReadString(item, "description"),
        .visibility = ReadString(item, "visibility"),
        .generation_mode = ReadString(item, "generation_mode"),
        .period_kind = ReadString(item, "period_kind"),
        .active = ReadBool(item, "active"),
        .is_owner = ReadBool(item, "is_owner"),
        .owner_name = ReadString(item, "owner_name"),
        .subscribed = ReadBool(item, "subscribed"),
        .hidden_until = ReadDateTime(item, "hidden_until"),
        .invite_code = ReadString(item, "invite_code"),
        .prize_collectible_id = ReadInt(item, "prize_collectible_id"),
        .prize_collectible_code = ReadString(item, "prize_collectible_code"),
        .prize_collectible_name = ReadString(item, "prize_collectible_name"),
        .prize_name = ReadString(item, "prize_name"),
        .prize_image_url = ReadString(item, "prize_image_url"),
        .gen_number_set = ReadString(item, "gen_number_set"),
        .gen_representation = ReadString(item, "gen_representation"),
        .gen_logic = ReadString(item, "gen_logic"),
        .gen_targeting_mode = ReadInt(item, "gen_targeting_mode"),
        .gen_min_source = ReadNullableInt(item, "gen_min_source"),
        .gen_max_source = ReadNullableInt(item, "gen_max_source"),
        .gen_min_target = ReadNullableInt(item, "gen_min_target"),
        .gen_max_target = ReadNullableInt(item, "gen_max_target"),
        .gen_level = ReadNullableInt(item, "gen_level"),
        .gen_task_count = ReadInt(item, "gen_task_count", kDefaultTaskCount),
        .current_competition_id = ReadInt(item, "current_competition_id"),
        .current_competition_ends_at = ReadDateTime(item, "current_competition_ends_at"),
    };
}

// An object whose tournament cannot be read still gives a detail, with its tournament unset, so
// callers have to check that member on its own.
std::optional<Detail> ParseDetail(const Json& answer) {
    if (!answer.IsObject()) return std::nullopt;
    Detail detail{.tournament = ParseTournament(answer["tournament"]),
                  .history = ParseEach(answer["history"], ParseHistoryItem)};
    // An empty array gives an empty list, while an answer without the array leaves the field
    // unset. This keeps a tournament without members apart from one whose members the player is
    // not told.
    if (answer["members"].IsArray()) detail.members = ParseEach(answer["members"], ParseMember);
    return detail;
}

// Any object is accepted. One without an id gives an image with the id 0, unlike ParseTournament,
// which refuses it.
std::optional<PrizeImage> ParsePrizeImage(const Json& item) {
    if (!item.IsObject()) return std::nullopt;
    return PrizeImage{
        .id = ReadInt(item, "id"),
        .code = ReadString(item, "code"),
        .name = ReadString(item, "name"),
        .image_url = ReadString(item, "image_url"),
        .owned = ReadBool(item, "owned"),
        .in_use = ReadBool(item, "in_use"),
    };
}

// Null has to be tested first: ParseEach would turn a failed request into an empty list, which
// reads as having no tournaments.
std::optional<std::vector<Tournament>> ParseList(const Json& answer) {
    if (answer.IsNull()) return std::nullopt;
    return ParseEach(answer["items"], ParseTournament);
}

// As in ParseList, a failure stays distinct from an empty library.
std::optional<std::vector<PrizeImage>> ParsePrizeImages(const Json& answer) {
    if (answer.IsNull()) return std::nullopt;
    return ParseEach(answer["items"], ParsePrizeImage);
}

}  // namespace vintaro::TournamentApi
