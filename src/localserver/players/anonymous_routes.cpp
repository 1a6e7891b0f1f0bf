// Players without an account, known by their installation id.
#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "localserver/accounts/names.h"
#include "localserver/accounts/sessions.h"
#include "localserver/http/fields.h"
#include "localserver/players/players.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

constexpr Length kShortNameLength{1, 20};
constexpr std::u32string_view kShortNameExtras = U"_-@.";

/// In its normal form, as user names are, and without a letter that shows nothing.
std::string ReadShortName(const Fields& body) {
    const std::string& typed = body.Text("short_name", kShortNameLength);
    // The length is checked again on the normal form, since normalising can change it and the
    // limits must hold for the name that is stored.
    std::string name = Fields(Json::Object({{"short_name", NormalName(typed)}})).Text("short_name", kShortNameLength);
    const auto allowed = [](char32_t character) {
        return IsLetterOrDigit(character) || kShortNameExtras.find(character) != std::u32string_view::npos;
    };
    const std::u32string characters = DecodeUtf8(name);
    if (HoldsInvisible(name) || !std::all_of(characters.begin(), characters.end(), allowed)) {
        throw Invalid("short_name", "may only contain letters, digits and _ - @ .");
    }
    return name;
}

/// Unique through the id, and never equal to a user name, which cannot contain "#".
std::string LongName(std::string_view shortName, PlayerId player) {
    // The id is padded to at least four digits and never cut: "ann" becomes "ann#0007" for player
    // 7 and "ann#12345" for player 12345.
    return fmt::format("{}#{:04}", shortName, player);
}

// Reads the player back, so that the answer shows what is stored and not what was sent. Without a
// row in both tables value() throws, so callers pass an id that RequireAnonymous found or that
// Register has just stored.
Response Describe(const Call& call, PlayerId player) {
    const Row row =
        call.db.First("SELECT * FROM players JOIN anonymous_players USING (id) WHERE id = ?", {player}).value();
    return Response::Of(Json::Object({
        {"installation_id", row.Text("installation_id")},
        {"short_name", row.Text("short_name")},
        {"long_name", row.Text("name")},
        {"total_score", row.Int("total_score")},
        {"last_activity_at", TimeJson(row.Int("last_activity_at"))},
    }));
}

// Creates a player for a new installation id and renames the player of a known one, so a repeated
// request adds no second player.
Response Register(const Call& call) {
    const Fields body(call.request);
    const std::string& installationId = body.Text("installation_id", kIdLength);
    const auto known =
        call.db.First("SELECT id, short_name FROM anonymous_players WHERE installation_id = ?", {installationId});
    // The game registers again with the name that it has, which stays as it was stored though a new one could not be.
    const bool sameName = known && body.Text("short_name", kShortNameLength) == known->Text("short_name");
    const std::string shortName = sameName ? known->Text("short_name") : ReadShortName(body);

    // Only a new installation id draws on the allowance; registering again or changing the name
    // does not.
    if (!known) SpendAllowance(call, kNewAnonymousPlayers, call.request.body.size());
    const PlayerId player = known ? known->Int("id") : CreatePlayer(call, shortName);
    call.db.Run("REPLACE INTO anonymous_players (id, installation_id, short_name) VALUES (?, ?, ?)",
                {player, installationId, shortName});
    // Has to follow the insert, because the long name holds the id that it hands out; until here a
    // new player's row carries the short name alone.
    call.db.Run("UPDATE players SET name = ? WHERE id = ?", {LongName(shortName, player), player});
    NoteActivity(call, player);
    return Describe(call, player);
}

Response GetMe(const Call& call) {
    return Describe(call, RequireAnonymous(call.db, call.request.Query("installation_id")));
}

Response PutScore(const Call& call) {
    const Fields body(call.request);
    const std::int64_t total = body.Int("total_score", 0);
    const PlayerId player = RequireAnonymous(call.db, body.Text("installation_id", kIdLength));
    // Keeps the larger total, so a late or repeated request cannot lower it: with 500 stored, 300
    // changes nothing and 700 replaces it.
    call.db.Run("UPDATE players SET total_score = max(total_score, ?) WHERE id = ?", {total, player});
    NoteActivity(call, player);
    return Describe(call, player);
}

// The session gives the account and the body the anonymous player. That player stays registered
// with a score of zero, so a repeated merge is accepted and adds only what was scored in between.
Response Merge(const Call& call) {
    const PlayerId account = RequireSession(call).account;
    const Fields body(call.request);
    MergePlayer(call.db, RequireAnonymous(call.db, body.Text("installation_id", kIdLength)), account);
    return Response::Of(Json::Object({
        {"total_score", TotalScore(call.db, account)},
        {"updated_at", TimeJson(call.now)},
    }));
}

}  // namespace

void AddAnonymousRoutes(Router& router) {
    router.AddApi("POST", "/anonymous/register", Register).StoresContent();
    router.AddApi("GET", "/anonymous/me", GetMe);
    router.AddApi("PUT", "/anonymous/me/score", PutScore);
    router.AddApi("POST", "/anonymous/merge", Merge).NeedsAccount();
}

}  // namespace vintaro::localserver
