// Prize pictures, and the collectibles that a player has won with them.
#include "base/bytes.h"
#include "base/files.h"
#include "base/resources.h"
#include "base/text.h"
#include "localserver/accounts/sessions.h"
#include "localserver/http/fields.h"
#include "localserver/routes.h"
#include "localserver/storage/secrets.h"
#include "localserver/storage/storage_room.h"
#include "localserver/tournaments/png_check.h"
#include "localserver/tournaments/prize_bounds.h"
#include "localserver/tournaments/tournament.h"

namespace vintaro::localserver {
namespace {

constexpr Length kImageNameLength{1, 64};
constexpr std::size_t kImageCodeLength = 16;

// Splits one picture's awards by origin: two wins of the prize "Cup" and one of "Medal" in the
// same tournament give two sources, with quantities 2 and 1. The left join keeps awards whose
// tournament is gone, and those without a tournament id group by the tournament's name.
// `ownerless` asks for a code first, because a missing tournament has a null owner as well and
// would otherwise pass for an ownerless one.
Json SourcesOf(const Call& call, PlayerId player, std::int64_t image) {
    // Beside max(), SQLite takes the other columns from the row that holds the maximum: the latest name.
    const auto rows = call.db.Query(
        R"(SELECT a.tournament_id, a.tournament_name, a.prize_name, count(*) AS quantity, max(a.granted_at) AS granted_at,
                  t.code, t.code IS NOT NULL AND t.owner_id IS NULL AS ownerless
           FROM awards AS a LEFT JOIN tournaments AS t ON t.id = a.tournament_id
           WHERE a.player_id = ? AND a.prize_image_id = ?
           GROUP BY coalesce(a.tournament_id, a.tournament_name), a.prize_name ORDER BY granted_at DESC)",
        {player, image});
    Json sources = Json::Array();
    for (const Row& row : rows) {
        sources.Push(Json::Object({
            {"tournament_id", row.Int("tournament_id")},
            {"tournament_name", row.Text("tournament_name")},
            {"prize_name", ShownTournamentText(call, row.IsNull("code") ? "" : row.Text("code"), row.Bool("ownerless"),
                                               "prize_name", row.Text("prize_name"))},
            {"quantity", row.Int("quantity")},
            {"last_granted_at", TimeJson(row.Int("granted_at"))},
        }));
    }
    return sources;
}

Response ListCollectibles(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    // ShownImageName reads `code`, `name` and `built_in` from this row. The count spans the
    // player's awards with the picture, so it equals the sum of the quantities under `sources`.
    const auto rows = call.db.Query(
        R"(SELECT id, code, name, png IS NULL AS built_in, rating, count(*) AS quantity, max(granted_at) AS granted_at
           FROM awards JOIN prize_images ON id = prize_image_id WHERE player_id = ? GROUP BY id ORDER BY rating, id)",
        {player});
    Json::ItemList items;
    for (const Row& row : rows) {
        items.push_back(Json::Object({
            {"id", row.Int("id")},
            {"code", row.Text("code")},
            {"name", ShownImageName(call, row)},
            {"rating", row.Int("rating")},
            {"image_url", PrizeImageUrl(row.Text("code"))},
            {"quantity", row.Int("quantity")},
            {"last_granted_at", TimeJson(row.Int("granted_at"))},
            {"sources", SourcesOf(call, player, row.Int("id"))},
        }));
    }
    return Response::Items(std::move(items));
}

/// Only the player's own tournaments count, since those of others may be private.
bool IsInUse(Database& db, std::int64_t image, PlayerId player) {
    return db.Exists("SELECT 1 FROM tournaments WHERE prize_image_id = ? AND owner_id = ?", {image, player});
}

// An image whose owner is NULL matches no player, since SQL's = is not true for NULL.
bool Owns(Database& db, std::int64_t image, PlayerId player) {
    return db.Exists("SELECT 1 FROM prize_images WHERE id = ? AND owner_id = ?", {image, player});
}

Json DescribeImage(const Call& call, std::int64_t id, PlayerId player) {
    Database& db = call.db;
    const PrizeImage image = LoadPrizeImage(call, id);
    return Json::Object({
        {"id", id},
        {"code", image.code},
        {"name", image.name},
        {"image_url", PrizeImageUrl(image.code)},
        {"owned", Owns(db, id, player)},
        {"in_use", IsInUse(db, id, player)},
    });
}

Response ListImages(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    Json::ItemList items;
    // Pictures without stored bytes are the built-in ones, offered to every player. One that its
    // owner let go of has bytes but no owner, and so drops out of the list.
    for (const Row& row :
         call.db.Query("SELECT id FROM prize_images WHERE png IS NULL OR owner_id = ? ORDER BY id", {player})) {
        items.push_back(DescribeImage(call, row.Int("id"), player));
    }
    return Response::Items(std::move(items));
}

/// Reads the picture whole outside the database's turn, since inflating the largest takes a while, so that only one
/// that every player's game can draw is stored.
Response UploadImage(const Outside& call) {
    // The session is checked first, in a turn of its own, so that a request without one is refused
    // before its picture is decoded.
    const PlayerId owner = call.InTurn([](const Call& turn) { return RequireSession(turn).account; });
    const Fields body(call.request, BodySize::Large);
    const auto png = DecodeBase64(body.Text("data_base64", {1, kMaxUploadBytes}));
    // The size is tested before the picture is inflated. The bound on the text is not enough,
    // since it leaves room for the name: 11250344 characters of base64 can hold 8437758 bytes,
    // more than the 8388608 allowed.
    if (!png || png->size() > kMaxImageBytes || !IsWholePng(*png, kMaxImageSide)) {
        throw Invalid("data_base64", "must be a PNG of at most 8 MiB and 4096 pixels a side");
    }
    const std::string name = body.Line("name", kImageNameLength);
    // Sum, test and insert share one turn, so that two uploads at once cannot both count on the
    // same free space.
    return call.InTurn([&](const Call& turn) {
        // An aggregate without GROUP BY yields one row even for an account with no pictures, so
        // the result is read unchecked; coalesce turns the NULL sum into 0.
        const std::int64_t kept =
            turn.db
                .First("SELECT coalesce(sum(length(png)), 0) AS bytes FROM prize_images WHERE owner_id = ?", {owner})
                ->Int("bytes");
        // Four pictures of 8 MiB come to exactly 32 MiB and still pass; a single byte more is
        // refused.
        if (kept + static_cast<std::int64_t>(png->size()) > kMaxPictureBytesPerAccount) {
            turn.site.limitLog->Note("pictures per account", turn.request.clientAddress);
            throw Refusal(Status::PayloadTooLarge, "Too many pictures");
        }
        const std::int64_t id =
            turn.db.Insert("INSERT INTO prize_images (code, name, owner_id, png) VALUES (?, ?, ?, ?)",
                           {ToLower(NewCode(kImageCodeLength)), name, owner, Blob{*png}});
        return Response::Of(DescribeImage(turn, id, owner), Status::Created);
    });
}

PlayerId RequireImageOwner(const Call& call) {
    const PlayerId player = RequirePlayer(call);
    // Id and owner are matched together, so a missing image and someone else's get the same
    // refusal.
    if (!Owns(call.db, call.Id(), player)) throw Refusal(Status::Forbidden, "Not one of your prize images");
    return player;
}

Response RenameImage(const Call& call) {
    const PlayerId owner = RequireImageOwner(call);
    const std::string name = Fields(call.request).Line("name", kImageNameLength);
    // Collectibles take the picture's name from this row, so players who already won it see the
    // new name too; the prize name kept with their award does not change.
    call.db.Run("UPDATE prize_images SET name = ? WHERE id = ?", {name, call.Id()});
    return Response::Of(DescribeImage(call, call.Id(), owner));
}

Response DeleteImage(const Call& call) {
    const PlayerId owner = RequireImageOwner(call);
    if (IsInUse(call.db, call.Id(), owner)) throw Refusal(Status::Conflict, "The image is a tournament's prize");
    // Letting go comes before the clean-up, which is given no id and has to find the image by its
    // state. While the row stays, the picture still downloads by its code, but it leaves the
    // former owner's list, can no longer be renamed by them and stops counting towards their 32
    // MiB.
    call.db.Run("UPDATE prize_images SET owner_id = NULL WHERE id = ?", {call.Id()});
    DeleteAbandonedPrizeImages(call);
    return Response::Done();
}

/// Open to everyone, since the game downloads pictures without its token. An uploaded one is written to its file at
/// its first download, so that it then goes out from its file and a crowd of slow readers holds no copy of it in
/// memory; but a read stores nothing that passes the floor or the bound, and where the file cannot be written the
/// picture goes out from the database.
Response GetPicture(const Call& call) {
    // The request's text is only compared with stored codes; the paths below are built from the
    // row's code, so the address cannot name another file. The picture's bytes stay out of this
    // query and are loaded only when no file exists yet.
    const auto image = call.db.First(
        "SELECT code, png IS NOT NULL AS uploaded FROM prize_images WHERE code || '.png' = ?", {call.arguments[0]});
    if (!image) throw Refusal(Status::NotFound, "Picture not found");
    const std::string& code = image->Text("code");
    if (!image->Bool("uploaded")) {
        return Response::File(JoinPath(Resources::Folder(), "Server/prizes/" + code + ".png"), "image/png");
    }
    const std::string file = UploadedPictureFile(call.site, code);
    if (FileExists(file)) return Response::File(file, "image/png");
    std::string png = call.db.First("SELECT png FROM prize_images WHERE code = ?", {code})->Text("png");
    if (StoreSpareFile(call.site, file, png)) return Response::File(file, "image/png");
    return {.status = Status::Ok, .contentType = "image/png", .body = std::move(png)};
}

}  // namespace

void AddPrizeRoutes(Router& router) {
    router.AddApi("GET", "/collectibles", ListCollectibles);
    router.AddApi("GET", "/prize-images", ListImages);
    router.AddApi("POST", "/prize-images", UploadImage, Lane::Bulk, kMaxUploadBytes).NeedsAccount().StoresContent();
    router.AddApi("PATCH", "/prize-images/*", RenameImage);
    router.AddApi("DELETE", "/prize-images/*", DeleteImage);
    // This path, the ".png" that GetPicture appends to the code and PrizeImageUrl spell one
    // address and must change together.
    router.Add("GET", "/static/collectibles/*", GetPicture);
}

}  // namespace vintaro::localserver
