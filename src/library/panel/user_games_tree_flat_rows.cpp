/*
 * Flattens the stored tree into rows by walking it depth first, going down only into expanded
 * folders, and makes the text of a row from its name and game count.
 */
#include "library/panel/user_games_tree_flat_rows.h"

#include <fmt/core.h>

#include "exchange/game_record_io.h"
#include "library/operations/string_store_ops.h"

namespace vintaro {
namespace {

void AppendRows(const StringStore& store, const std::set<std::string>& expandedFolders, const NodeInfo& node, int depth,
                std::vector<TreeFlatRow>& rows) {
    // Only a folder is looked up; one that the store does not have counts as empty.
    const StringStoreNode* folder = node.IsFolder ? store.Find(node.FullPath) : nullptr;
    const TreeFlatRow row{.Node = node,
                          .Depth = depth,
                          .CanExpand = folder != nullptr && !folder->Children.empty(),
                          .IsExpanded = expandedFolders.contains(node.FullPath)};
    rows.push_back(row);
    // An empty folder may still be marked as expanded, so both flags are needed.
    if (!row.CanExpand || !row.IsExpanded) return;
    for (const NodeInfo& child : StringStoreOps::List(store, node.FullPath)) {
        AppendRows(store, expandedFolders, child, depth + 1, rows);
    }
}

}  // namespace

std::vector<TreeFlatRow> UserGamesTreeFlatRows::Build(const StringStore& store,
                                                      const std::set<std::string>& expandedFolders) {
    const std::string top(StringStoreOps::PROTECTED_ROOT);
    std::vector<TreeFlatRow> rows;
    // The top row is made by hand, so even an empty store gives one row, at depth 0.
    AppendRows(store, expandedFolders, {.Name = top, .IsFolder = true, .FullPath = top}, 0, rows);
    return rows;
}

int UserGamesEntryDisplay::TryCountGamesInList(std::string_view rawContent) {
    const ExchangeResult<GameList> list = GameRecordIo::TryDeserializeList(rawContent);
    return list ? list->Count() : 0;
}

// A count of 3 gives "[3] Name"; 0 leaves the bare name.
std::string UserGamesEntryDisplay::FormatRowLabel(std::string_view name, int gameCount) {
    return gameCount > 0 ? fmt::format("[{}] {}", gameCount, name) : std::string(name);
}

}  // namespace vintaro
