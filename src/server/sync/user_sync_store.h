// The two files that keep one account's server view and unsent operations between runs. Failures are logged and never
// thrown: an unreadable file is set aside and reads as empty, and a failed write leaves the old file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/sync/flat_map.h"

namespace vintaro {

/// The account as the server last reported it.
struct UserSyncCache {
    std::int64_t Version = 0;
    /// The server's name of `Version`, sent back with it.
    std::optional<std::string> VersionTag;
    FlatMap Nodes;
    /// The change time of each node that the server reported deleted, against a server that comes back without the
    /// delete.
    std::unordered_map<std::string, UnixMs> Deleted;
    Json Settings = Json::Object();
    /// The change time of each setting, where the server gave it, for the same purpose.
    std::unordered_map<std::string, UnixMs> SettingTimes;
    std::int64_t TotalScore = 0;
    bool ReceivedFromServer = false;
    /// Operations that this view includes but the stored queue, which is written after it, may still hold.
    std::vector<std::string> ConfirmedOpIds;
};

class UserSyncStore {
public:
    /// Touches no file.
    UserSyncStore(int userId, std::string_view appCode);

    static std::string BaseFolder();
    const std::string& Folder() const { return folder_; }

    UserSyncCache LoadCache() const;
    std::vector<SyncOp> LoadPending() const;
    bool SaveCache(const UserSyncCache& cache) const;
    bool SavePending(const std::vector<SyncOp>& pending) const;
    /// Keeps the stored cache as the newest of its set-aside copies.
    void SetCacheAside() const;

    /// Removes the files of the account's view and queue. What was set aside stays, unless `SetAside::Delete`: a queue
    /// that could not be read may hold the only copy of changes that never reached the server.
    enum class SetAside { Keep, Delete };
    void Delete(SetAside setAside = SetAside::Keep) const;

private:
    std::string folder_;
};

}  // namespace vintaro
