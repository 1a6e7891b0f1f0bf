// Path operations on the library tree. They change it in memory only; see LibraryStorage for making a change last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/rules/game_app.h"
#include "settings/store/string_store.h"

namespace vintaro::StringStoreOps {

/// The top folder that always exists and can be neither deleted, moved nor renamed.
inline constexpr std::string_view PROTECTED_ROOT = GameApp::SavedGamesRoot;
inline constexpr std::string_view IMPORT_FOLDER = "import";

std::string CombinePath(std::string_view parent, std::string_view name);
/// What stands before the last "/"; empty for a top-level path.
std::string ParentPath(std::string_view path);
std::string GetImportFolderPath();
bool IsProtectedRoot(std::string_view path);

/// Folders first, then files, each by name ignoring case. Empty for a path that names no folder.
std::vector<NodeInfo> List(const StringStore& store, std::string_view folderPath);
bool Exists(const StringStore& store, std::string_view path);
bool IsFolder(const StringStore& store, std::string_view path);
bool IsFile(const StringStore& store, std::string_view path);

/// Creates every missing folder along the path. Throws for an empty path, one that is too deep, and a file in the way.
void CreateFolder(StringStore& store, std::string_view path);
/// True when it had to be created. Throws when a file has its name.
bool EnsureProtectedRoot(StringStore& store);

// A refusal gives false and changes nothing. Nodes keep their ids.
bool Delete(StringStore& store, std::string_view path);
bool Rename(StringStore& store, std::string_view oldPath, std::string_view newName);
bool Move(StringStore& store, std::string_view sourcePath, std::string_view destFolderPath);

}  // namespace vintaro::StringStoreOps
