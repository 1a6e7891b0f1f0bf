// Tells the player, one box at a time, of the files of their state on the device that were set aside as unreadable or
// cannot be stored: what it was, where the copy is kept, and what follows.
#pragma once

#include "base/routine.h"
#include "platform/stored_state_notices.h"

namespace vintaro {

class ConfirmDialog;
class SceneObject;

class StoredStateNotice {
public:
    /// The boxes open below `parent`, above the screens of the start and the account.
    explicit StoredStateNotice(SceneObject& parent) : parent_(parent) {}

    /// Tells all that waits, also what comes meanwhile, and returns once the player has closed the last box.
    Routine<> TellRoutine();

private:
    SceneObject& parent_;
    ConfirmDialog* box_ = nullptr;
};

}  // namespace vintaro
