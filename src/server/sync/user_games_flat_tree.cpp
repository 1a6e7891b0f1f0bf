/*
 * Converts the library between nested folders and a map keyed by node id, where a change to one
 * node is a single put or remove. `Flatten` takes each parent from the position in the tree, while
 * `ApplyServerNode` and `ApplyOp` edit the map without checking that a parent exists. `Build`
 * settles that last: it groups the records under folders that do exist, then fills the tree from
 * those groups.
 */
#include "server/sync/user_games_flat_tree.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "base/text.h"
#include "settings/store/string_store_ids.h"

namespace vintaro::UserGamesFlatTree {
namespace {

constexpr std::string_view kProductFolderName = "Vintaro";

using RecordsByParent = std::unordered_map<std::string, std::vector<const SyncNodeRecord*>>;

// A file without a text gets an empty one and a folder gets none, so that a missing and an empty
// text compare as equal.
std::optional<std::string> ContentOf(bool isFolder, const std::optional<std::string>& content) {
    if (isFolder) return std::nullopt;
    return content.value_or("");
}

bool IsFolderOf(const FlatMap& map, const std::string& id) {
    const SyncNodeRecord* record = map.Find(id);
    return record != nullptr && record->IsFolder;
}

RecordsByParent GroupByEffectiveParent(const FlatMap& map) {
    const std::string productId = StringStoreIds::PathNodeId(kProductFolderName);
    const std::string homeOfOrphans = IsFolderOf(map, productId) ? productId : "";
    RecordsByParent groups;
    for (const SyncNodeRecord* record : map.Records()) {
        // The protected folder goes to the top whatever parent its record names, so it cannot be
        // lost in a cycle together with the orphans it takes in.
        if (record->NodeId == productId || record->ParentId.empty()) {
            groups[""].push_back(record);
        } else {
            // A parent that is missing, or is a file, makes an orphan: with `ParentId` "x" and no
            // folder "x", the record lands in the protected folder, or at the top without one.
            groups[IsFolderOf(map, record->ParentId) ? record->ParentId : homeOfOrphans].push_back(record);
        }
    }
    return groups;
}

/// Every record is in one group only, so the recursion cannot come back to a folder, and the depth limit bounds it.
void BuildChildren(RecordsByParent& groups, StringStoreNode& folder, int depth) {
    if (depth > StringStoreLimits::MaxPathDepth) return;
    std::vector<const SyncNodeRecord*> records = std::move(groups[folder.Id]);
    // The id breaks ties, so that records with equal times keep the same order, and the same
    // numbered names, on each build.
    std::ranges::sort(records, {}, [](const auto* record) { return std::tie(record->ChangedAt, record->NodeId); });

    std::set<std::string> taken;
    for (const SyncNodeRecord* record : records) {
        StringStoreNode& node = folder.AddChild(UniqueName(taken, record->Name), record->IsFolder);
        // Must be set before the recursion, which finds this folder's group by its `Id`.
        node.Id = record->NodeId;
        node.ChangedAt = record->ChangedAt;
        node.Content = ContentOf(record->IsFolder, record->Content);
        if (node.IsFolder) BuildChildren(groups, node, depth + 1);
    }
}

}  // namespace

FlatMap Flatten(const StringStore& tree) {
    std::vector<std::pair<const StringStoreNode*, std::string>> stack;
    const auto pushChildren = [&stack](const StringStoreNode& folder, const std::string& id) {
        // Pushed in reverse, so that the stack hands the children out in their own order.
        for (auto child = folder.Children.rbegin(); child != folder.Children.rend(); ++child) {
            stack.emplace_back(child->get(), id);
        }
    };

    FlatMap map;
    pushChildren(tree.Root, "");
    for (int visits = 0; !stack.empty() && visits < StringStoreLimits::MaxTreeVisitCount; ++visits) {
        auto [node, parentId] = std::move(stack.back());
        stack.pop_back();
        if (node->Id.empty() || map.Contains(node->Id)) continue;
        map.Put({.NodeId = node->Id,
                 .ParentId = std::move(parentId),
                 .Name = node->Name,
                 .IsFolder = node->IsFolder,
                 .Content = ContentOf(node->IsFolder, node->Content),
                 .ChangedAt = node->ChangedAt});
        if (node->IsFolder) pushChildren(*node, node->Id);
    }
    return map;
}

void ApplyServerNode(FlatMap& map, const SyncNodeRecord& node) {
    if (node.NodeId.empty()) return;
    if (node.Deleted) {
        map.Remove(node.NodeId);
    } else {
        map.Put(node);
    }
}

void ApplyOp(FlatMap& map, const SyncOp& op) {
    if (!op.NodeId || op.NodeId->empty()) return;
    if (op.Kind == SyncOpKinds::DeleteNode) {
        RemoveWithDescendants(map, *op.NodeId);
    } else if (op.Kind == SyncOpKinds::UpsertNode) {
        const bool isFolder = op.IsFolder.value_or(false);
        // Replaces the whole record: a member that the operation lacks is reset, not kept from the
        // former one.
        map.Put({.NodeId = *op.NodeId,
                 .ParentId = op.ParentId.value_or(""),
                 .Name = op.Name.value_or(""),
                 .IsFolder = isFolder,
                 .Content = ContentOf(isFolder, op.Content),
                 .ChangedAt = op.ChangedAt.value_or(0)});
    }
}

void RemoveWithDescendants(FlatMap& map, const std::string& id) {
    std::vector<std::string> stack{id};
    while (!stack.empty()) {
        const std::string current = std::move(stack.back());
        stack.pop_back();
        // Also ends the walk on a cycle, since an id already removed is skipped when it comes up
        // again.
        if (!map.Contains(current)) continue;
        map.Remove(current);
        for (std::string& child : map.ChildIds(current)) stack.push_back(std::move(child));
    }
}

StringStore Build(const FlatMap& map) {
    RecordsByParent groups = GroupByEffectiveParent(map);
    StringStore tree;
    BuildChildren(groups, tree.Root, 0);
    return tree;
}

std::string UniqueName(std::set<std::string>& taken, const std::string& name) {
    const std::string base = IsBlank(name) ? "unnamed" : ReplaceAll(name, "/", "_");
    std::string candidate = base;
    // Each try starts from `base`, not from the last candidate: after "a_b" and "a_b (2)", the
    // name "a/b" becomes "a_b (3)".
    for (int number = 2; !taken.insert(candidate).second; ++number) {
        candidate = base + " (" + std::to_string(number) + ")";
    }
    return candidate;
}

}  // namespace vintaro::UserGamesFlatTree
