// What the player must be told of the files that keep their state on the device: one that could not be read and was
// set aside, or one that cannot be stored. The stores note them as they meet them, and the shell tells the player.
#pragma once

#include <string>
#include <vector>

#include "base/event.h"

namespace vintaro::StoredStateNotices {

enum class Kind {
    /// The settings could not be read, so the game started afresh; the file is kept as `copy`.
    SettingsSetAside,
    /// Something in the way at `path` keeps the settings from being stored.
    SettingsUnstorable,
    /// Changes of an account that were waiting to be sent could not be read; the file is kept as `copy`.
    UnsentChangesSetAside,
};

struct Notice {
    Kind kind;
    std::string path;
    /// Empty where nothing was set aside.
    std::string copy;

    bool operator==(const Notice&) const = default;
};

/// Notes one, unless the same is noted already and not yet taken; nothing on a thread without a runtime.
void Add(Notice notice);
/// The notices not yet taken, oldest first; each is handed out once.
std::vector<Notice> Take();
/// Fires after each new one.
Event<>& Added();

}  // namespace vintaro::StoredStateNotices
