// The player's library tree, changed in steps that either last or leave no trace.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/store/string_store.h"

namespace vintaro::LibraryStorage {

/// Sync may replace the tree between any two frames: keep paths, never nodes.
const StringStore& Tree();
/// Empty for a folder and for a missing file.
std::string TextAt(std::string_view path);

/// Makes sure of the top folder, applies the change and stores the tree. The change refuses by throwing. Gives nothing
/// on success; otherwise the tree is as it was, and the answer says why, for the player.
[[nodiscard]] std::optional<std::string> Change(const std::function<void(StringStore&)>& change);

}  // namespace vintaro::LibraryStorage
