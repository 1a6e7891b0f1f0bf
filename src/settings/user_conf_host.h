// What the user state needs of accounts and sync, which stand above it. `server/` implements it.
#pragma once

#include <cstdint>
#include <string>

namespace vintaro {

class Json;
struct StringStore;

class UserConfHost {
public:
    virtual ~UserConfHost() = default;

    /// While true, saves go to the three `Record` operations and the device's own keys are left alone.
    virtual bool HasSyncSession() const = 0;
    /// An anonymous player's score lives on the server and is not stored on the device.
    virtual bool IsAnonymousActive() const = 0;

    // Each queues what changed in the open sync session and asks for a sync soon.
    virtual void RecordSettings(const std::string& settingsJson) = 0;
    virtual void RecordScore(int64_t totalScore) = 0;
    /// May give the tree's nodes ids and change times. False, with nothing queued, when the queue cannot be stored.
    virtual bool RecordUserGames(StringStore& tree) = 0;

    /// Appends the operations that recreate the tree and the settings object (which may be empty) to the stored
    /// queue of an account whose session is not open.
    virtual void QueueSnapshot(int userId, const std::string& appCode, const StringStore& tree, const Json& settings,
                               int64_t changedAt) = 0;
};

}  // namespace vintaro
