/*
 * Hands out and repairs node ids. An id is either computed from a node's path or random, and both
 * kinds have 32 digits. `EnsureIds` walks a whole tree and replaces ids that are missing or
 * already taken, while `ForNewFolder` checks one new path against the ids in the store. The root's
 * own id is neither checked nor changed.
 */
#include "settings/store/string_store_ids.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/runtime.h"
#include "board/rules/game_app.h"

namespace vintaro::StringStoreIds {
namespace {

constexpr size_t kIdDigits = 32;

/// Visits the nodes in pre-order, so that the earlier of two nodes with one id keeps it.
class IdAssigner {
public:
    bool Run(StringStoreNode& root) {
        for (const auto& child : root.Children) {
            // A second folder of that name keeps the id it has, or it would get a new one at every save.
            const bool getsFixedId =
                child->IsFolder && child->Name == GameApp::SavedGamesRoot && !taken_.contains(PathNodeId(child->Name));
            Visit(*child, child->Name, getsFixedId ? PathNodeId(child->Name) : child->Id);
        }
        return changed_;
    }

private:
    void Visit(StringStoreNode& node, const std::string& path, std::string wantedId) {
        if (++visits_ > StringStoreLimits::MaxTreeVisitCount) return;
        // Falls back in two steps. Of two top nodes named "a" without ids, the first gets
        // `PathNodeId("a")`; the second finds that taken and gets `NewId()`.
        if (wantedId.empty() || taken_.contains(wantedId)) wantedId = PathNodeId(path);
        if (taken_.contains(wantedId)) wantedId = NewId();
        if (node.Id != wantedId) {
            node.Id = std::move(wantedId);
            changed_ = true;
        }
        // The set holds views into the nodes' own strings, so an id must be final before it goes
        // in and must not change during the walk.
        taken_.insert(node.Id);
        for (const auto& child : node.Children) Visit(*child, path + '/' + child->Name, child->Id);
    }

    std::unordered_set<std::string_view> taken_;
    int visits_ = 0;
    bool changed_ = false;
};

bool HasDescendantWithId(const StringStoreNode& node, std::string_view id) {
    for (const auto& child : node.Children) {
        if (child->Id == id || HasDescendantWithId(*child, id)) return true;
    }
    return false;
}

}  // namespace

std::string PathNodeId(std::string_view path) {
    // SHA-1 gives 40 hex digits, of which the first 32 are kept. Changing the prefix or the cut
    // would give every existing path a different id.
    return ToHex(Sha1("vintaro-node:" + std::string(path))).substr(0, kIdDigits);
}

std::string NewId() {
    return Runtime::Current().Rng().NextGuidDigits();
}

std::string ForNewFolder(const StringStore& store, std::string_view path) {
    const std::string id = PathNodeId(path);
    return ContainsId(store, id) ? NewId() : id;
}

bool ContainsId(const StringStore& store, std::string_view id) {
    // An empty id would otherwise match a node that has none yet.
    return !id.empty() && HasDescendantWithId(store.Root, id);
}

bool EnsureIds(StringStore& store) {
    return IdAssigner().Run(store.Root);
}

}  // namespace vintaro::StringStoreIds
