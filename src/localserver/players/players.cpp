/*
 * Creates and deletes players, changes their scores and moves the results of one player to
 * another. Handlers turn a request into a player id with RequirePlayer or RequireAnonymous, which
 * throw when they find none, and pass that id on. Several functions run statements that depend on
 * each other without opening a transaction, so they count on the caller's turn to keep or roll
 * back the whole.
 */
#include "localserver/players/players.h"

#include <algorithm>
#include <limits>

#include "base/files.h"
#include "localserver/accounts/sessions.h"
#include "localserver/storage/storage_room.h"

namespace vintaro::localserver {

PlayerId CreatePlayer(const Call& call, std::string_view name) {
    const PlayerId player =
        call.db.Insert("INSERT INTO players (name, last_activity_at) VALUES (?, ?)", {name, call.now});
    // Adds one membership for each tournament without an owner, and none when there is no such
    // tournament.
    call.db.Run(
        "INSERT INTO memberships (tournament_id, player_id) SELECT id, ? FROM tournaments WHERE owner_id IS NULL",
        {player});
    return player;
}

void DeletePlayer(const Call& call, PlayerId player) {
    call.db.Run("DELETE FROM players WHERE id = ?", {player});
    SessionsChanged(call, player);
    DeleteAbandonedPrizeImages(call);
}

std::int64_t TotalScore(Database& db, PlayerId player) {
    return db.First("SELECT total_score FROM players WHERE id = ?", {player}).value().Int("total_score");
}

void AddScore(Database& db, PlayerId player, std::int64_t delta) {
    const std::int64_t total = TotalScore(db, player);
    // Keeps the total between 0 and the largest 64-bit value: a delta of -50 on a total of 30 is
    // cut to -30. The bounds themselves cannot overflow as long as the stored total is not
    // negative.
    const std::int64_t added = std::clamp(delta, -total, std::numeric_limits<std::int64_t>::max() - total);
    db.Run("UPDATE players SET total_score = ? WHERE id = ?", {total + added, player});
}

void NoteActivity(const Call& call, PlayerId player) {
    call.db.Run("UPDATE players SET last_activity_at = ? WHERE id = ?", {call.now, player});
}

PlayerId RequireAnonymous(Database& db, std::string_view installationId) {
    const auto player = db.First("SELECT id FROM anonymous_players WHERE installation_id = ?", {installationId});
    if (!player) throw Refusal(Status::NotFound, "Unknown player");
    return player->Int("id");
}

// An installation id counts only when the request has no authorization; with both, the session
// decides.
PlayerId RequirePlayer(const Call& call) {
    const std::string installationId = call.request.Query("installation_id");
    if (call.request.authorization.empty() && !installationId.empty()) return RequireAnonymous(call.db, installationId);
    return RequireSession(call).account;
}

// The two ids must differ, since the rows of the first are emptied after they are carried over.
void MergePlayer(Database& db, PlayerId from, PlayerId into) {
    AddScore(db, into, TotalScore(db, from));
    db.Run("UPDATE players SET total_score = 0 WHERE id = ?", {from});

    // A competition that both have won counts once.
    db.Run("UPDATE OR IGNORE awards SET player_id = ?2 WHERE player_id = ?1", {from, into});
    // What the update skipped is still the old player's, and would otherwise stay as a second copy
    // of the win.
    db.Run("DELETE FROM awards WHERE player_id = ?", {from});

    // Where both have entered a competition, the account's row stays and takes the higher solved
    // count, so 3 and 5 give 5, not 8. It keeps its own start unless that is null, and its own
    // cancelled value.
    db.Run(R"(INSERT INTO entries (competition_id, player_id, started_at, solved, cancelled)
              SELECT competition_id, ?2, started_at, solved, cancelled FROM entries WHERE player_id = ?1
              ON CONFLICT DO UPDATE SET solved = max(solved, excluded.solved),
                                        started_at = coalesce(started_at, excluded.started_at))",
           {from, into});
    db.Run("DELETE FROM entries WHERE player_id = ?", {from});

    // The account has a membership in each of the server's own tournaments, so the anonymous player keeps those.
    db.Run("UPDATE OR IGNORE memberships SET player_id = ?2 WHERE player_id = ?1", {from, into});
    db.Run(R"(DELETE FROM memberships
              WHERE player_id = ? AND tournament_id IN (SELECT id FROM tournaments WHERE owner_id IS NOT NULL))",
           {from});
}

void DeleteAbandonedPrizeImages(const Call& call) {
    // A file removed for a turn that is then rolled back is made again when the picture is next asked for.
    for (const Row& image : call.db.Query(R"(DELETE FROM prize_images
                                            WHERE owner_id IS NULL AND png IS NOT NULL
                                              AND id NOT IN (SELECT prize_image_id FROM awards)
                                            RETURNING code)")) {
        // The size is read before the removal, as it cannot be measured afterwards, and is
        // subtracted only if the file was removed. The cast comes before the minus, which would
        // wrap around on an unsigned number.
        const std::string file = UploadedPictureFile(call.site, image.Text("code"));
        const std::uint64_t bytes = BytesAt(file);
        if (RemovePath(file)) call.site.storage->AddFileBytes(-static_cast<std::int64_t>(bytes));
    }
}

std::string UploadedPictureFolder(const Site& site) {
    return JoinPath(site.dataFolder, "pictures");
}

std::string UploadedPictureFile(const Site& site, std::string_view code) {
    return JoinPath(UploadedPictureFolder(site), std::string(code) + ".png");
}

}  // namespace vintaro::localserver
