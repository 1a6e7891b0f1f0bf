// The ids by which sync recognises a library node on every device, whatever it is renamed or moved to.
#pragma once

#include <string>
#include <string_view>

#include "settings/store/string_store.h"

namespace vintaro::StringStoreIds {

/// Derived from the path alone, so a folder created at the same place on two devices is one folder.
std::string PathNodeId(std::string_view path);

/// 32 random lower-case hex digits.
std::string NewId();

/// The path's own id, or a random one when a node that was renamed or moved away still carries it.
std::string ForNewFolder(const StringStore& store, std::string_view path);

bool ContainsId(const StringStore& store, std::string_view id);

/// Gives every node below the root a unique id, and the protected top folder its fixed one. Of several nodes that
/// share an id the first in walk order keeps it. Returns whether any id changed.
bool EnsureIds(StringStore& store);

}  // namespace vintaro::StringStoreIds
