/*
 * Walks slash-separated paths through a tree of owned nodes to list, create, delete, rename and
 * move them. The changing operations except folder creation first resolve their path to a node and
 * its parent, with the root and the protected folder ruled out, then run their checks, and touch
 * the tree only once these have passed. Detaching a node hands over its ownership: deletion drops
 * it, a move hangs it under another folder.
 */
#include "library/operations/string_store_ops.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "base/text.h"
#include "settings/store/string_store_ids.h"
#include "settings/store/string_store_validator.h"

namespace vintaro::StringStoreOps {
namespace {

// The kind decides before the name does: a folder "z" comes before a file "a". Two nodes of the
// same kind whose names differ only in case count as equal, which is why the listing needs a
// multiset; a set would drop one of them.
struct ListingOrder {
    bool operator()(const NodeInfo& a, const NodeInfo& b) const {
        return a.IsFolder != b.IsFolder ? a.IsFolder : CompareIgnoreCase(a.Name, b.Name) < 0;
    }
};

/// A node that may be changed, with the folder that holds it.
struct Entry {
    StringStoreNode* parent = nullptr;
    StringStoreNode* node = nullptr;
};

/// `node` is null for a missing node, the root and the protected folder.
Entry FindChangeable(StringStore& store, std::string_view path) {
    const std::vector<std::string_view> parts = SplitStorePath(path);
    if (parts.empty() || IsProtectedRoot(path)) return {};
    StringStoreNode* parent = &store.Root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // Only folders count on the way down, so a path that leads through a file finds nothing.
        parent = parent->FindChild(parts[i], /*isFolder=*/true);
        if (parent == nullptr) return {};
    }
    // The parent may be set while the node is null, so callers have to test `node`.
    return {parent, parent->FindChild(parts.back())};
}

// The entry must hold a node that its parent still lists, since the search result is used without
// a check. The pointer is moved out before its slot is erased, so the subtree lives on in the
// result.
std::unique_ptr<StringStoreNode> Detach(const Entry& entry) {
    auto& siblings = entry.parent->Children;
    const auto position = std::ranges::find_if(siblings, [&](const auto& child) { return child.get() == entry.node; });
    std::unique_ptr<StringStoreNode> node = std::move(*position);
    siblings.erase(position);
    return node;
}

// Compares addresses, not names, and counts the subtree's own top node as within it.
bool IsWithin(const StringStoreNode& node, const StringStoreNode& subtree) {
    return &node == &subtree ||
           std::ranges::any_of(subtree.Children, [&](const auto& child) { return IsWithin(node, *child); });
}

}  // namespace

std::string CombinePath(std::string_view parent, std::string_view name) {
    if (parent.empty()) return std::string(name);
    // A slash at the end of the parent is not doubled: "a/" and "b" give "a/b".
    return TrimEnd(parent, "/").append("/").append(name);
}

std::string ParentPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? "" : std::string(path.substr(0, slash));
}

std::string GetImportFolderPath() {
    return CombinePath(PROTECTED_ROOT, IMPORT_FOLDER);
}

bool IsProtectedRoot(std::string_view path) {
    const std::vector<std::string_view> parts = SplitStorePath(path);
    // Only the folder itself matches; a path with a second part, such as the import folder's,
    // stays changeable.
    return parts.size() == 1 && parts.front() == PROTECTED_ROOT;
}

std::vector<NodeInfo> List(const StringStore& store, std::string_view folderPath) {
    const StringStoreNode* folder = store.Find(folderPath);
    if (folder == nullptr) return {};

    // Names that differ only in case stay in the order in which they are inserted.
    std::multiset<NodeInfo, ListingOrder> rows;
    for (const auto& child : folder->Children) {
        // Only a damaged tree has such a name. Its path would be the folder's own, which would then contain itself.
        if (SplitStorePath(child->Name).empty()) continue;
        rows.insert({child->Name, child->IsFolder, CombinePath(folderPath, child->Name)});
    }
    return {rows.begin(), rows.end()};
}

bool Exists(const StringStore& store, std::string_view path) {
    return store.Find(path) != nullptr;
}

bool IsFolder(const StringStore& store, std::string_view path) {
    const StringStoreNode* node = store.Find(path);
    return node != nullptr && node->IsFolder;
}

bool IsFile(const StringStore& store, std::string_view path) {
    const StringStoreNode* node = store.Find(path);
    return node != nullptr && !node->IsFolder;
}

void CreateFolder(StringStore& store, std::string_view path) {
    const std::vector<std::string_view> parts = SplitStorePath(path);
    if (parts.empty()) throw std::invalid_argument("path is empty");
    // Checked before the walk, so that a path that is too deep leaves no folders behind.
    StringStoreValidator::EnsureWithinDepthLimit(path);

    StringStoreNode* folder = &store.Root;
    std::string walked;
    for (const std::string_view part : parts) {
        walked = CombinePath(walked, part);
        StringStoreNode* child = folder->FindChild(part);
        if (child == nullptr) {
            child = &folder->AddChild(std::string(part), /*isFolder=*/true);
            child->Id = StringStoreIds::ForNewFolder(store, walked);
        }
        // This can only strike before anything was added: once one part is missing, the folder
        // made for it is empty, and so are those below it.
        if (!child->IsFolder) throw std::runtime_error("Cannot create folder; a file already exists at: " + walked);
        folder = child;
    }
}

bool EnsureProtectedRoot(StringStore& store) {
    if (IsFolder(store, PROTECTED_ROOT)) return false;
    CreateFolder(store, PROTECTED_ROOT);
    return true;
}

bool Delete(StringStore& store, std::string_view path) {
    const Entry entry = FindChangeable(store, path);
    if (entry.node == nullptr) return false;
    // The returned owner is dropped at once, which destroys the node and everything below it.
    Detach(entry);
    return true;
}

bool Rename(StringStore& store, std::string_view oldPath, std::string_view newName) {
    const Entry entry = FindChangeable(store, oldPath);
    if (entry.node == nullptr || newName.empty() || Contains(newName, "/")) return false;
    // Has to come before the search for a namesake, which would find the node itself and refuse.
    if (entry.node->Name == newName) return true;
    if (entry.parent->FindChild(newName) != nullptr) return false;
    entry.node->Name = newName;
    return true;
}

bool Move(StringStore& store, std::string_view sourcePath, std::string_view destFolderPath) {
    const Entry source = FindChangeable(store, sourcePath);
    StringStoreNode* destination = store.Find(destFolderPath);
    if (source.node == nullptr || destination == nullptr || !destination->IsFolder) return false;
    // Already there counts as success. Further down, the item would be refused as its own
    // namesake.
    if (destination == source.parent) return true;
    // A folder put below itself would be cut off from the root together with its destination.
    if (IsWithin(*destination, *source.node) ||
        StringStoreValidator::WouldExceedDepthAfterMove(destFolderPath, *source.node) ||
        destination->FindChild(source.node->Name) != nullptr) {
        return false;
    }
    // Detaching shifts the owning pointers among the old siblings but not the nodes, so
    // `destination` stays valid even when it is one of those siblings.
    destination->Children.push_back(Detach(source));
    return true;
}

}  // namespace vintaro::StringStoreOps
