/*
 * Finds, creates and copies nodes of the library tree. Save and Find cut a path into names with
 * SplitStorePath and walk down from Root one name at a time. Save makes the folders it misses and
 * gives new nodes their ids, while Find stops at the first name it cannot match.
 */
#include "settings/store/string_store.h"

#include <algorithm>
#include <utility>

#include "settings/store/string_store_ids.h"
#include "settings/store/string_store_validator.h"

namespace vintaro {

StringStoreNode::StringStoreNode(std::string name, bool isFolder) : Name(std::move(name)), IsFolder(isFolder) {}

StringStoreNode& StringStoreNode::AddChild(std::string name, bool isFolder) {
    // The node lives on the heap, so the reference stays valid when Children grows; Save relies on
    // this while it descends.
    return *Children.emplace_back(std::make_unique<StringStoreNode>(std::move(name), isFolder));
}

StringStoreNode* StringStoreNode::FindChild(std::string_view name) {
    // Casting const away is allowed here because this overload runs on a non-const node.
    return const_cast<StringStoreNode*>(std::as_const(*this).FindChild(name));
}

const StringStoreNode* StringStoreNode::FindChild(std::string_view name) const {
    for (const auto& child : Children) {
        if (child->Name == name) return child.get();
    }
    return nullptr;
}

StringStoreNode* StringStoreNode::FindChild(std::string_view name, bool isFolder) {
    for (const auto& child : Children) {
        // Comparing the kind lets a folder and a file of the same name stand side by side.
        if (child->IsFolder == isFolder && child->Name == name) return child.get();
    }
    return nullptr;
}

StringStoreNode StringStoreNode::Clone() const {
    StringStoreNode copy(Name, IsFolder);
    copy.Content = Content;
    copy.Id = Id;
    copy.ChangedAt = ChangedAt;
    // Children are cloned recursively, so the copy shares no node with the original, yet keeps its
    // ids and change times.
    for (const auto& child : Children) copy.Children.push_back(std::make_unique<StringStoreNode>(child->Clone()));
    return copy;
}

void StringStore::Save(std::string_view path, std::string content) {
    std::vector<std::string_view> folderNames = SplitStorePath(path);
    if (folderNames.empty()) return;
    // Checked before the first folder is created, since a throw halfway would leave new folders
    // behind.
    StringStoreValidator::EnsureWithinDepthLimit(path);
    const std::string_view fileName = folderNames.back();
    folderNames.pop_back();

    StringStoreNode* folder = &Root;
    std::string folderPath;
    for (const std::string_view name : folderNames) {
        if (!folderPath.empty()) folderPath += '/';
        folderPath += name;
        StringStoreNode* next = folder->FindChild(name, true);
        if (next == nullptr) {
            next = &folder->AddChild(std::string(name), true);
            // The path already includes the new folder: for "a/b/c.txt" it is "a", then "a/b".
            next->Id = StringStoreIds::ForNewFolder(*this, folderPath);
        }
        folder = next;
    }

    StringStoreNode* file = folder->FindChild(fileName, false);
    if (file == nullptr) {
        file = &folder->AddChild(std::string(fileName), false);
        // Only a new file gets an id; saving over an existing one replaces its content and keeps
        // the id.
        file->Id = StringStoreIds::NewId();
    }
    file->Content = std::move(content);
}

std::optional<std::string> StringStore::Load(std::string_view path) const {
    const StringStoreNode* node = Find(path);
    if (node == nullptr || node->IsFolder) return std::nullopt;
    return node->Content;
}

StringStoreNode* StringStore::Find(std::string_view path) {
    return const_cast<StringStoreNode*>(std::as_const(*this).Find(path));
}

const StringStoreNode* StringStore::Find(std::string_view path) const {
    const StringStoreNode* node = &Root;
    for (const std::string_view name : SplitStorePath(path)) {
        node = node->FindChild(name);
        if (node == nullptr) break;
    }
    return node;
}

StringStore StringStore::Clone() const {
    return {Root.Clone()};
}

std::vector<std::string_view> SplitStorePath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (size_t start = 0; start < path.size();) {
        // Without a further slash, find returns npos, which min turns into the end of the path. In
        // "a//b" the parts start at 0, 2 and 3; the middle one is empty and skipped, leaving "a"
        // and "b".
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace vintaro
