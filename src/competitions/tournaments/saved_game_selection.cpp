/*
 * Keeps a list of the library's files as Reset found them, beside the paths chosen from it. Toggle
 * changes only the chosen paths, and ReadGames reads those files again and joins their games in
 * the order chosen. A file can therefore have changed, or become unreadable, since it was listed.
 */
#include "competitions/tournaments/saved_game_selection.h"

#include <algorithm>

#include "exchange/game_record_io.h"
#include "library/operations/library_storage.h"
#include "library/operations/string_store_ops.h"
#include "localization/hex_localization.h"

namespace vintaro {

namespace {

// A file that cannot be read keeps the defaults, a count of 1 and no list, and so looks like a
// single game here.
SavedItem Describe(const std::string& path, std::string label) {
    SavedItem item{.Path = path, .Label = std::move(label)};
    if (const auto record = GameRecordIo::TryDeserializeRecord(LibraryStorage::TextAt(path));
        record && std::holds_alternative<GameList>(*record)) {
        item.IsList = true;
        item.TaskCount = static_cast<int>(std::get<GameList>(*record).games.size());
    }
    return item;
}

}  // namespace

void SavedGameSelection::Reset() {
    files_.clear();
    chosen_.clear();
    Collect(StringStoreOps::PROTECTED_ROOT, "");
}

void SavedGameSelection::Collect(std::string_view folder, const std::string& labelPrefix) {
    for (const NodeInfo& node : StringStoreOps::List(LibraryStorage::Tree(), folder)) {
        if (node.IsFolder) {
            // The prefix grows by one folder a level: file c in folder b of folder a is labelled
            // "a/b/c".
            Collect(node.FullPath, labelPrefix + node.Name + "/");
        } else {
            files_.push_back(Describe(node.FullPath, labelPrefix + node.Name));
        }
    }
}

std::optional<int> SavedGameSelection::NumberOf(const std::string& path) const {
    const auto found = std::ranges::find(chosen_, path);
    if (found == chosen_.end()) return std::nullopt;
    return static_cast<int>(found - chosen_.begin()) + 1;
}

bool SavedGameSelection::Toggle(const std::string& path) {
    // Comes before the limit, so that a file can still be dropped when 20 are chosen. Those behind
    // it move up: without A, the second of A, B, C becomes number 1.
    if (std::erase(chosen_, path) > 0) return true;
    if (ChosenCount() >= kMaxFiles) return false;
    chosen_.push_back(path);
    return true;
}

ExchangeResult<std::vector<Game>> SavedGameSelection::ReadGames() const {
    std::vector<Game> games;
    for (const std::string& path : chosen_) {
        const auto record = GameRecordIo::TryDeserializeRecord(LibraryStorage::TextAt(path));
        if (!record) return ExchangeError{HexLocalization::Format("tournament.manual.unreadable", {{"name", path}})};
        if (const auto* list = std::get_if<GameList>(&*record)) {
            games.insert(games.end(), list->games.begin(), list->games.end());
        } else {
            games.push_back(std::get<Game>(*record));
        }
    }
    // Also reached when files are chosen but all of them are empty lists.
    if (games.empty()) return ExchangeError{HexLocalization::Get("tournament.manual.pick_games")};
    return games;
}

}  // namespace vintaro
