// The model of the player's library: a tree of named folders and text files. The library panel edits it, the user
// state stores it, and sync mirrors it node by node.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vintaro {

namespace StringStoreLimits {
inline constexpr int MaxPathDepth = 20;
inline constexpr int MaxJsonNestingDepth = 76;
/// The most nodes a stored tree may have, the root included.
inline constexpr int MaxTreeVisitCount = 10000;
inline constexpr int MaxJsonTokenReads = 500000;
}  // namespace StringStoreLimits

/// A folder or a file. A node owns its children, so a tree has no cycles and a node keeps its address when moved
/// to another folder.
struct StringStoreNode {
    StringStoreNode() = default;
    StringStoreNode(std::string name, bool isFolder);

    /// Appends a new child without an id and returns it.
    StringStoreNode& AddChild(std::string name, bool isFolder);
    /// The first child of that name, folder or file.
    StringStoreNode* FindChild(std::string_view name);
    const StringStoreNode* FindChild(std::string_view name) const;
    /// The first child of that name and kind.
    StringStoreNode* FindChild(std::string_view name, bool isFolder);
    StringStoreNode Clone() const;

    std::string Name;
    bool IsFolder = false;
    std::optional<std::string> Content;  ///< Absent for folders.
    std::vector<std::unique_ptr<StringStoreNode>> Children;
    std::string Id;         ///< Empty until assigned.
    int64_t ChangedAt = 0;  ///< Unix milliseconds; 0 until sync records a change.
};

/// Paths are names joined by "/". Empty parts are dropped, and names are compared exactly.
struct StringStore {
    /// Stores a file's content, creating the file and any missing folder. A path without parts does nothing; one
    /// deeper than `MaxPathDepth` throws `std::runtime_error` and changes nothing.
    void Save(std::string_view path, std::string content);
    /// The content of the file at the path; nothing for a folder or a missing node.
    std::optional<std::string> Load(std::string_view path) const;
    /// The node reached by taking the first child of each name; the root for a path without parts.
    StringStoreNode* Find(std::string_view path);
    const StringStoreNode* Find(std::string_view path) const;
    StringStore Clone() const;

    /// Never shown: the library's top-level entries are its children.
    StringStoreNode Root{"root", true};
};

/// The non-empty parts of a path, as views into it.
std::vector<std::string_view> SplitStorePath(std::string_view path);

/// One row of a folder listing.
struct NodeInfo {
    std::string Name;
    bool IsFolder = false;
    std::string FullPath;

    bool operator==(const NodeInfo&) const = default;
};

}  // namespace vintaro
