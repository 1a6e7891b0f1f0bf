// Turns the library tree into its flat form and back, and applies the server's nodes and queued operations to it.
#pragma once

#include <set>
#include <string>

#include "server/sync/flat_map.h"
#include "settings/store/string_store.h"

namespace vintaro::UserGamesFlatTree {

/// Depth first. A node without an id, or with one already seen, is left out with all below it.
FlatMap Flatten(const StringStore& tree);

/// A deleted node removes only itself: the server sends one for each of its descendants too.
void ApplyServerNode(FlatMap& map, const SyncNodeRecord& node);
/// Ignores all but node operations.
void ApplyOp(FlatMap& map, const SyncOp& op);
void RemoveWithDescendants(FlatMap& map, const std::string& id);

/// Children come in the order of their change times, under names that differ. Nodes whose folder is gone are put
/// into the protected top folder; cycles and what lies too deep are left out.
StringStore Build(const FlatMap& map);

/// A usable name that is not yet in `taken`, to which it is added: "name", "name (2)" and so on.
std::string UniqueName(std::set<std::string>& taken, const std::string& name);

}  // namespace vintaro::UserGamesFlatTree
