// The library tree as the column of rows that the panel shows, and what each row says.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "settings/store/string_store.h"

namespace vintaro {

struct TreeFlatRow {
    NodeInfo Node;
    /// 0 for the top folder.
    int Depth = 0;
    /// A folder with something in it.
    bool CanExpand = false;
    bool IsExpanded = false;
};

namespace UserGamesTreeFlatRows {

/// Depth first from the top folder, which is always there.
std::vector<TreeFlatRow> Build(const StringStore& store, const std::set<std::string>& expandedFolders);

}  // namespace UserGamesTreeFlatRows

namespace UserGamesEntryDisplay {

/// 0 unless the content is a list that reads, stored as JSON or as a link.
int TryCountGamesInList(std::string_view rawContent);
/// A list has its count in front: "[3] Name".
std::string FormatRowLabel(std::string_view name, int gameCount);

}  // namespace UserGamesEntryDisplay
}  // namespace vintaro
