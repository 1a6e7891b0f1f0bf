// The open sync session of one account. It turns the saves of `UserConf` into queued operations, merges the server's
// answers, and shows in `UserConf` the server's view with the queue replayed on top.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/weak.h"
#include "server/sync/user_sync_store.h"

namespace vintaro {

class UserConf;
struct StringStore;

enum class ImportLocalData { No, Yes };

class UserSyncSession : public Trackable {
public:
    /// Null while none is open.
    static UserSyncSession* Current();
    /// Replaces an open session, and the state in `conf` by the account's. The import queues that state first.
    static UserSyncSession& Open(UserConf& conf, int userId, std::string_view appCode, ImportLocalData import);
    /// The account's files stay.
    static void Close();

    /// The operations that recreate a whole tree and settings record.
    static std::vector<SyncOp> BuildSnapshotOps(const StringStore& tree, const Json& settings, UnixMs changedAt);

    int UserId() const { return userId_; }
    const UserSyncStore& Store() const { return store_; }
    const UserSyncCache& Cache() const { return cache_; }
    /// Oldest first.
    const std::vector<SyncOp>& Pending() const { return pending_; }
    int PendingCount() const { return static_cast<int>(pending_.size()); }
    std::int64_t SinceVersion() const { return cache_.ReceivedFromServer ? cache_.Version : 0; }
    /// The server's name of `SinceVersion`, when it gave one.
    std::optional<std::string> SinceVersionTag() const {
        return cache_.ReceivedFromServer ? cache_.VersionTag : std::nullopt;
    }

    // Each queues what differs from the state last recorded or shown, and stores the queue.
    /// Gives the nodes ids, and the changed ones the current time. False, with nothing queued, when the queue
    /// cannot be stored.
    bool RecordUserGames(StringStore& tree);
    void RecordSettings(std::string_view settingsJson);
    void RecordScore(std::int64_t totalScore);

    /// Takes out of the queue an operation that the server refuses to read, and shows the view without it.
    void Drop(const std::string& opId);
    /// The first operations of the queue, which they leave only when their answer is applied.
    std::vector<SyncOp> TakeBatch(int max) const;
    /// Whether a displaced device has learnt that the server no longer holds the history it saw, so that its view may
    /// hold what the server lost and it can no longer send.
    bool HoldsWhatTheServerLost() const { return holdsWhatTheServerLost_; }
    /// Whether an answer has reported the take-over, and with it whether the server still holds that history.
    bool HeardTakeover() const { return heardTakeover_; }
    /// Merges the answer to `request`. True when another request should follow at once.
    bool ApplyResponse(const SyncResponseDto& answer, const SyncRequestDto& request);

private:
    UserSyncSession(UserConf& conf, int userId, std::string_view appCode);

    bool Enqueue(std::vector<SyncOp> ops);
    bool StoreQueue() const;
    void StoreCacheAndQueue();
    void MergeIntoCache(const SyncResponseDto& answer, std::int64_t sinceVersion);
    void SendAgainWhatTheServerLost();
    bool SeedSettings();
    void ApplyView();

    UserConf& conf_;
    int userId_;
    UserSyncStore store_;
    UserSyncCache cache_;
    std::vector<SyncOp> pending_;
    /// Confirmed by the server, but kept in the stored queue until a cache that includes them is stored too.
    std::vector<SyncOp> confirmed_;
    /// The account as this device knew it when it found that the server no longer holds the history it saw, until
    /// the server's whole view has come.
    std::optional<UserSyncCache> former_;
    bool holdsWhatTheServerLost_ = false;
    bool heardTakeover_ = false;

    FlatMap recordedTree_;
    Json recordedSettings_;
    std::int64_t recordedScore_ = 0;
};

}  // namespace vintaro
