// A stored library tree. Whatever loads is listed, edited and taken through sync's flat form, and must load again.
#include "fuzz_support.h"
#include "library/operations/string_store_ops.h"
#include "library/panel/user_games_tree_flat_rows.h"
#include "server/sync/user_games_flat_tree.h"
#include "settings/store/string_store_ids.h"
#include "settings/store/string_store_json.h"

namespace vintaro::test {
namespace {

// The texts are compared, not the trees. What ToJson writes may differ from the input, but from
// then on a load and a store must change nothing.
void CheckLoadsAgain(const StringStore& tree) {
    const std::string stored = StringStoreJson::ToJson(tree);
    StringStore again;
    std::string error;
    Require(StringStoreJson::TryPopulateFromJson(stored, again, error), "a stored tree loads");
    Require(StringStoreJson::ToJson(again) == stored, "a tree loads as it was stored");
}

/// The rows of the panel with every folder opened.
std::vector<TreeFlatRow> AllRows(const StringStore& tree) {
    std::set<std::string> expanded;
    // Each pass opens the folders that the rows of the pass before brought to light, one level
    // deeper at a time. The set ignores folders it already holds, so an unchanged size means that
    // nothing is left to open.
    for (int depth = 0; depth <= StringStoreLimits::MaxPathDepth; ++depth) {
        const size_t before = expanded.size();
        for (const TreeFlatRow& row : UserGamesTreeFlatRows::Build(tree, expanded)) {
            if (row.CanExpand) expanded.insert(row.Node.FullPath);
        }
        if (expanded.size() == before) break;
    }
    return UserGamesTreeFlatRows::Build(tree, expanded);
}

void ShowAndEdit(StringStore& tree) {
    const std::vector<TreeFlatRow> rows = AllRows(tree);
    for (const TreeFlatRow& row : rows) {
        const int games = UserGamesEntryDisplay::TryCountGamesInList(tree.Load(row.Node.FullPath).value_or(""));
        UserGamesEntryDisplay::FormatRowLabel(row.Node.Name, games);
    }
    // Both refer to the copied rows, so they keep the old paths while the tree changes below. Of
    // five rows these are numbers 4 and 2, counted from 0; with a single row both are the same
    // node.
    const NodeInfo& last = rows.back().Node;
    const NodeInfo& middle = rows[rows.size() / 2].Node;
    StringStoreOps::Move(tree, last.FullPath, middle.FullPath);
    // After the first move a path may no longer name a node. The results are ignored, since an
    // edit may be refused; what counts is that the tree still loads afterwards.
    StringStoreOps::Move(tree, middle.FullPath, last.FullPath);
    StringStoreOps::Rename(tree, middle.FullPath, last.Name);
    CheckLoadsAgain(tree);
    StringStoreOps::Delete(tree, middle.FullPath);
}

void Check(std::string_view input) {
    const DeviceRuntime runtime(FreshPlatform());
    StringStore tree;
    std::string error;
    if (!StringStoreJson::TryPopulateFromJson(input, tree, error)) return;
    CheckLoadsAgain(tree);

    StringStoreIds::EnsureIds(tree);
    // A second call that still reported a change would mean that ids differ from one run to the
    // next.
    Require(!StringStoreIds::EnsureIds(tree), "ids are settled at once");
    const FlatMap flat = UserGamesFlatTree::Flatten(tree);
    const StringStore synced = UserGamesFlatTree::Build(flat);
    // Only the number of entries is compared, not what they hold.
    Require(UserGamesFlatTree::Flatten(synced).Size() == flat.Size(), "sync keeps every node");
    CheckLoadsAgain(synced);

    ShowAndEdit(tree);
}

}  // namespace
}  // namespace vintaro::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vintaro::test::Check(vintaro::test::AsText(data, size));
    return 0;
}
