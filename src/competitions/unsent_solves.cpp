/*
 * Keeps the unsent solutions as a JSON array under a single preference key. There is no copy in
 * memory: each change loads the whole list, edits it and stores it again. The order carries
 * meaning, as new records go to the end, so the front holds the oldest, which is dropped first and
 * which FirstOf finds first.
 */
#include "competitions/unsent_solves.h"

#include <algorithm>
#include <utility>

#include "base/json.h"
#include "base/log.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"

namespace vintaro {
namespace {

constexpr std::string_view kKey = "COMPETITION_UNSENT_SOLVES";
/// Far above what kMaxKept solutions take, so that only a damaged value is refused.
constexpr JsonLimits kLimits{.maxDepth = 8, .maxValues = 200'000, .maxBytes = size_t{4} << 20};

// A cell becomes an array of x, y and value, so the cell (1, -2) with value 5 is written as
// [1,-2,5]. ReadCells relies on the same order.
Json CellsJson(const CellList& cells) {
    Json rows = Json::Array();
    for (const CellValue& cell : cells) rows.Push(Json::Array({cell.x, cell.y, cell.value}));
    return rows;
}

// One bad row refuses the whole list, because a solution that lacks a cell would be a different
// solution. An empty array is valid and gives no cells.
std::optional<CellList> ReadCells(const Json& rows) {
    if (!rows.IsArray()) return std::nullopt;
    CellList cells;
    for (const Json& row : rows.Items()) {
        const Json::ItemList& numbers = row.Items();
        if (numbers.size() != 3) return std::nullopt;
        const auto x = numbers[0].AsInt();
        const auto y = numbers[1].AsInt();
        const auto value = numbers[2].AsInt();
        // Tests only that the numbers are there; 0 is a valid coordinate.
        if (!x || !y || !value) return std::nullopt;
        cells.push_back({*x, *y, *value});
    }
    return cells;
}

std::optional<UnsentSolve> ReadSolve(const Json& record) {
    const std::optional<std::string> player = record["player"].AsString();
    const std::optional<int> competitionId = record["competition_id"].AsInt();
    const std::optional<int> seq = record["seq"].AsInt();
    std::optional<CellList> solution = ReadCells(record["sol"]);
    // A record without a player is refused, since FirstOf could never hand it out.
    if (!player || player->empty() || !competitionId || !seq || !solution) return std::nullopt;
    return UnsentSolve{*player, *competitionId, *seq, std::move(*solution)};
}

/// An unreadable value reads as none and is replaced at the next change; a record that cannot be read is left out.
std::vector<UnsentSolve> Load() {
    const std::string text = Device::Prefs().GetString(kKey);
    if (text.empty()) return {};
    const std::optional<Json> stored = Json::TryParse(text, kLimits);
    if (!stored || !stored->IsArray()) {
        Log::Warning("Competition: the unsent solutions cannot be read; they are dropped.");
        return {};
    }
    std::vector<UnsentSolve> solves;
    for (const Json& record : stored->Items()) {
        if (std::optional<UnsentSolve> solve = ReadSolve(record)) solves.push_back(std::move(*solve));
    }
    return solves;
}

// An empty list removes the key instead of storing an empty array, and Load reads a missing text
// as no records.
void Store(const std::vector<UnsentSolve>& solves) {
    Preferences& prefs = Device::Prefs();
    if (solves.empty()) {
        prefs.DeleteKey(kKey);
    } else {
        Json records = Json::Array();
        for (const UnsentSolve& solve : solves) {
            records.Push(Json::Object({{"player", solve.player},
                                       {"competition_id", solve.competitionId},
                                       {"seq", solve.seq},
                                       {"sol", CellsJson(solve.solution)}}));
        }
        prefs.SetString(kKey, records.Dump());
    }
    prefs.Save();
}

}  // namespace

Game UnsentSolve::Task() const {
    Game task;
    task.sol = solution;
    return task;
}

// The solution is left out of the comparison on purpose: Keep uses this to replace an older
// solution of the same task.
bool UnsentSolve::IsSameTask(const UnsentSolve& other) const {
    return player == other.player && competitionId == other.competitionId && seq == other.seq;
}

namespace UnsentSolves {

// The prefixes keep an account and an installation apart even if their ids read the same.
std::string CurrentPlayer() {
    const AuthSession& session = AuthSession::Instance();
    // While the profile of a logged-in account is still to come, the answer is empty rather than
    // the installation, which would file the solution under another player.
    if (session.IsLoggedIn())
        return session.CurrentUser() ? "account:" + std::to_string(session.CurrentUser()->id) : "";
    const std::string installation = AnonymousUserService::InstallationId();
    return installation.empty() ? "" : "installation:" + installation;
}

void Keep(UnsentSolve solve) {
    std::vector<UnsentSolve> solves = Load();
    // Removing before appending makes a replaced solution the newest, so it is now the last to be
    // dropped.
    std::erase_if(solves, [&](const UnsentSolve& kept) { return kept.IsSameTask(solve); });
    solves.push_back(std::move(solve));
    // With 17 records and a limit of 16, the first one goes. The size test is needed because with
    // fewer records the end of the range would lie before the beginning.
    if (solves.size() > kMaxKept) solves.erase(solves.begin(), solves.end() - static_cast<std::ptrdiff_t>(kMaxKept));
    Store(solves);
}

void Forget(const UnsentSolve& solve) {
    std::vector<UnsentSolve> solves = Load();
    if (std::erase_if(solves, [&](const UnsentSolve& kept) { return kept.IsSameTask(solve); }) > 0) Store(solves);
}

std::optional<UnsentSolve> FirstOf(const std::string& player) {
    if (player.empty()) return std::nullopt;
    // Moves out of a temporary list, so the stored record stays until Forget removes it.
    for (UnsentSolve& solve : Load()) {
        if (solve.player == player) return std::move(solve);
    }
    return std::nullopt;
}

}  // namespace UnsentSolves
}  // namespace vintaro
