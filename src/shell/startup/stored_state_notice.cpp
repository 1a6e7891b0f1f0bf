/*
 * Empties the queue of stored-state notices into one dialog, which is made for the first notice
 * and then reused.
 */
#include "shell/startup/stored_state_notice.h"

#include "ui/overlays/confirm_dialog.h"

namespace vintaro {
namespace {

using StoredStateNotices::Kind;

/// Above the start's own screens and the account screen that the start may open.
constexpr int kSortOrder = 300;

TextKey TextOf(const StoredStateNotices::Notice& notice) {
    const auto key = [&] {
        switch (notice.kind) {
            case Kind::SettingsSetAside:
                return "stored_state.settings_set_aside";
            case Kind::SettingsUnstorable:
                return "stored_state.settings_unstorable";
            case Kind::UnsentChangesSetAside:
                break;
        }
        return "stored_state.unsent_set_aside";
    }();
    return TextKey(key, {{"file", notice.path}, {"copy", notice.copy}});
}

}  // namespace

Routine<> StoredStateNotice::TellRoutine() {
    // Takes batch after batch: if a third notice arrives while the first of two is open, it comes
    // in the next batch, and an empty batch ends the routine.
    for (std::vector<StoredStateNotices::Notice> waiting = StoredStateNotices::Take(); !waiting.empty();
         waiting = StoredStateNotices::Take()) {
        for (const StoredStateNotices::Notice& notice : waiting) {
            if (box_ == nullptr) box_ = &ConfirmDialog::Create(parent_, "StoredStateNotice", kSortOrder);
            box_->Tell(TextOf(notice));
            // The box is shared, so the next text would replace this one before the player has
            // closed it.
            co_await WaitUntil([this] { return !box_->IsShown(); });
        }
    }
}

}  // namespace vintaro
