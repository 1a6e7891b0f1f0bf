// Short links, hosted game lists and the archive of solved games. None of them needs a player.
#include <algorithm>

#include "base/files.h"
#include "base/log.h"
#include "base/resources.h"
#include "base/text.h"
#include "localserver/content/pages.h"
#include "localserver/http/fields.h"
#include "localserver/router.h"
#include "localserver/routes.h"
#include "localserver/storage/secrets.h"
#include "localserver/storage/storage_room.h"

namespace vintaro::localserver {
namespace {

constexpr Length kTargetLength{1, 512 * 1024};
constexpr std::size_t kShortIdLength = 10;
/// Room for the longest target in plain letters; one that needs escapes or other scripts is shorter.
constexpr std::size_t kMaxShortLinkBytes = std::size_t{1} << 20;

Response ShortLink(std::string_view id, std::string_view target) {
    return Response::Of(Json::Object({{"short_id", id}, {"target", target}}));
}

Response CreateShortLink(const Call& call) {
    const Fields body(call.request);
    const std::string& target = body.Text("target", kTargetLength);
    const std::string hash = Fingerprint(target);
    if (const auto known = call.db.First("SELECT short_id FROM short_links WHERE target_hash = ?", {hash})) {
        return ShortLink(known->Text("short_id"), target);
    }
    // Asked here rather than of the route, since a target that is known already stores nothing.
    RequireRoom(call.site);
    SpendAllowance(call, kNewShortLinks, target.size());
    const std::string id = NewCode(kShortIdLength);
    call.db.Run("INSERT INTO short_links (short_id, target_hash, target) VALUES (?, ?, ?)", {id, hash, target});
    return ShortLink(id, target);
}

Response GetShortLink(const Call& call) {
    const auto link = call.db.First("SELECT target FROM short_links WHERE short_id = ?", {call.arguments[0]});
    if (!link) throw Refusal(Status::NotFound, "Short link not found");
    return ShortLink(call.arguments[0], link->Text("target"));
}

/// The id becomes a file name.
bool IsListId(std::string_view id) {
    const std::u32string characters = DecodeUtf8(id);
    return id.size() <= kIdLength.max && std::all_of(characters.begin(), characters.end(), [](char32_t character) {
               return IsLetterOrDigit(character) || character == '-' || character == '_';
           });
}

std::optional<Json> LoadList(const std::string& folder, const std::string& id) {
    const std::string file = JoinPath(folder, id + ".json");
    const auto text = TryReadFile(file);
    if (!text) return std::nullopt;

    const Json stored = Json::TryParse(*text).value_or(Json());
    Json list = stored.IsArray() ? Json::Object({{"games", stored}}) : stored;
    if (!list["games"].IsArray()) {
        Log::Warning("Server: {} is not a game list", file);
        return std::nullopt;
    }
    return list.Set("id", id);
}

/// A list's name and its games' hints in the request's language, where they are still the server's own English words
/// (texts "list.ID.name" and "list.ID.hint.N", N counting from 1); words that someone wrote stay as they are.
Json InRequestLanguage(const Request& request, const std::string& id, Json list) {
    if (list["msg"].IsString())
        list.Set("msg", SeededText(request, fmt::format("list.{}.name", id), list["msg"].Text()));
    Json games = Json::Array();
    for (const Json& stored : list["games"].Items()) {
        Json game = stored;
        if (game.IsObject() && game["msg"].IsString()) {
            const std::string key = fmt::format("list.{}.hint.{}", id, games.Items().size() + 1);
            game.Set("msg", SeededText(request, key, game["msg"].Text()));
        }
        games.Push(std::move(game));
    }
    list.Set("games", std::move(games));
    return list;
}

Response GetHostedList(const Outside& call) {
    const std::string& id = call.arguments[0];
    if (IsListId(id)) {
        for (const std::string& root : {call.site.dataFolder, JoinPath(Resources::Folder(), "Server")}) {
            if (auto list = LoadList(JoinPath(root, "lists"), id)) {
                Response answer = Response::Of(InRequestLanguage(call.request, id, std::move(*list)));
                answer.vary = "Accept-Language";
                return answer;
            }
        }
    }
    throw Refusal(Status::NotFound, "Game list not found");
}

/// An upload does not name its number set or kind, so its solution cannot be checked.
Response ArchiveSolve(const Call& call) {
    SpendAllowance(call, kArchiveSolves, call.request.body.size());
    const Fields body(call.request);
    const Fields task(body.Object("task"));
    const Json taskJson = Json::Object({{"t", Json::Array(task.List("t"))}, {"s", Json::Array(task.List("s"))}});
    const Json solution = Json::Array(Fields(body.Object("solution")).List("sol"));

    const auto archived = call.db.First(
        R"(INSERT INTO solved_games (game_id, task_json, solution_json, solution_value) VALUES (?1, ?2, ?3, ?4)
           ON CONFLICT DO UPDATE SET solve_count = solve_count + 1,
                                     solution_json = iif(?4 < solution_value, ?3, solution_json),
                                     solution_value = min(?4, solution_value)
           RETURNING solve_count, solution_value)",
        {body.Text("game_id", kIdLength), taskJson.Dump(), solution.Dump(), body.Int("solution_value", 0)});
    return Response::Of(Json::Object({
        {"solve_count", archived.value().Int("solve_count")},
        {"solution_value", archived.value().Int("solution_value")},
    }));
}

}  // namespace

void AddSharingRoutes(Router& router) {
    router.AddApi("POST", "/url-shorts", CreateShortLink, kMaxShortLinkBytes);
    router.AddApi("GET", "/url-shorts/*", GetShortLink);
    router.AddApi("GET", "/game-lists/*", GetHostedList, Lane::Ordinary);
    router.AddApi("POST", "/games/archive/solve", ArchiveSolve).StoresContent();
}

}  // namespace vintaro::localserver
