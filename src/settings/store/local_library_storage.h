// The library of a signed-out player on the device: the preference "USER_GAMES" and a file that mirrors it, so that
// the loss of either one costs nothing.
#pragma once

#include <optional>
#include <string>

#include "settings/store/string_store.h"

namespace vintaro::LocalLibraryStorage {

inline constexpr const char* kKey = "USER_GAMES";
inline constexpr const char* kFileName = "user_games.json";

/// The tree from the preference, or else from the file; nothing when neither holds one that loads. A text that does
/// not load is kept in the data folder as NAME.bad.
std::optional<StringStore> Load();

/// False when the preference could not be written, which leaves both copies as they were. A failure of the mirror
/// alone is only logged.
bool Store(std::string json);

/// Makes the file follow the preference, deleting it when that is empty.
void RewriteUserGamesFileFromPreferences();

}  // namespace vintaro::LocalLibraryStorage
