/*
 * Reads and writes one account's cache and queue as two JSON files in a folder of their own. Both
 * files go through the same `Load` and `Save`, which absorb reading and writing errors, while the
 * converters know the format. A converter throws when the top level has the wrong shape, and
 * `Load` turns that into a set-aside file and an empty value. The object holds nothing but the
 * folder path, so each call works on the files as they stand.
 */
#include "server/sync/user_sync_store.h"

#include <algorithm>
#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "platform/device.h"
#include "platform/stored_state_notices.h"
#include "server/sync/user_games_flat_tree.h"

namespace vintaro {
namespace {

constexpr std::string_view kCacheFile = "cache.json";
constexpr std::string_view kPendingFile = "pending_ops.json";
constexpr JsonLimits kFileLimits{.maxDepth = 64};

// Only a top level that is not an object is refused here; a missing version, score or flag falls
// back to its default. A stored total score of -5 is read as 0.
UserSyncCache CacheFromJson(const Json& json) {
    if (!json.IsObject()) throw JsonError("The cache is not an object");
    UserSyncCache cache{
        .Version = json["version"].AsInt64().value_or(0),
        .Settings = Json::Object(json["settings"].Members()),
        .TotalScore = std::max<std::int64_t>(0, json["total_score"].AsInt64().value_or(0)),
        .ReceivedFromServer = json["received_from_server"].AsBool().value_or(false),
    };
    if (json["version_tag"].IsString()) cache.VersionTag = json["version_tag"].Text();
    // The key is not consulted: the record is built from the value alone.
    for (const auto& [id, node] : json["nodes"].Members()) {
        UserGamesFlatTree::ApplyServerNode(cache.Nodes, SyncNodeRecord::FromJson(node));
    }
    for (const auto& [id, time] : json["deleted"].Members()) {
        // An entry whose time does not read as an integer is left out, and the rest are still
        // taken.
        if (const std::optional<UnixMs> at = time.AsInt64()) cache.Deleted[id] = *at;
    }
    for (const auto& [key, time] : json["setting_times"].Members()) {
        if (const std::optional<UnixMs> at = time.AsInt64()) cache.SettingTimes[key] = *at;
    }
    for (const Json& id : json["confirmed_op_ids"].Items()) cache.ConfirmedOpIds.push_back(id.Text());
    return cache;
}

/// In the order of their names, so that the same view is always written the same.
Json TimesToJson(const std::unordered_map<std::string, UnixMs>& times) {
    Json::MemberList members;
    for (const auto& [name, at] : times) members.emplace_back(name, at);
    std::ranges::sort(members, {}, &Json::Member::first);
    return Json::Object(std::move(members));
}

Json CacheToJson(const UserSyncCache& cache) {
    Json::MemberList nodes;
    for (const SyncNodeRecord* node : cache.Nodes.Records()) nodes.emplace_back(node->NodeId, node->ToJson());
    Json json;
    json.Set("version", cache.Version);
    if (cache.VersionTag) json.Set("version_tag", *cache.VersionTag);
    json.Set("nodes", Json::Object(std::move(nodes)));
    // Left out when empty; `CacheFromJson` then finds no members and ends with the same empty map.
    if (!cache.Deleted.empty()) json.Set("deleted", TimesToJson(cache.Deleted));
    json.Set("settings", cache.Settings);
    if (!cache.SettingTimes.empty()) json.Set("setting_times", TimesToJson(cache.SettingTimes));
    json.Set("total_score", cache.TotalScore);
    json.Set("received_from_server", cache.ReceivedFromServer);
    if (!cache.ConfirmedOpIds.empty()) {
        json.Set("confirmed_op_ids",
                 Json::Array(Json::ItemList(cache.ConfirmedOpIds.begin(), cache.ConfirmedOpIds.end())));
    }
    return json;
}

// A null entry is passed over. An exception while reading one operation would give up those
// already read too, since `Load` then sets the whole file aside.
std::vector<SyncOp> PendingFromJson(const Json& json) {
    if (!json.IsArray()) throw JsonError("The queue is not an array");
    std::vector<SyncOp> pending;
    for (const Json& op : json.Items()) {
        if (!op.IsNull()) pending.push_back(SyncOp::FromJson(op));
    }
    return pending;
}

/// `setAside` tells the player of a file set aside, where what it held is not to be had from the server.
template <typename T>
T Load(const std::string& path, T (*fromJson)(const Json&),
       std::optional<StoredStateNotices::Kind> setAside = std::nullopt) {
    // No file is the normal state of a new account, so it gives an empty value without a warning
    // or a copy.
    if (!FileExists(path)) return {};
    try {
        const Json json = Json::Parse(ReadFile(path), kFileLimits);
        // A file that holds just `null` counts as empty, not as damaged; without this check both
        // converters would throw on it.
        return json.IsNull() ? T{} : fromJson(json);
    } catch (const std::runtime_error& error) {
        Log::Warning("USER_SYNC: could not read {}. {}", path, error.what());
        std::optional<std::string> copy = SetFileAside(path);
        // A notice needs both a copy to point to and a kind from the caller. `LoadPending` passes
        // a kind; `LoadCache` does not, as the server can send its view again.
        if (copy && setAside) StoredStateNotices::Add({.kind = *setAside, .path = path, .copy = std::move(*copy)});
        return {};
    }
}

bool Save(const std::string& path, const Json& json) {
    try {
        WriteFileAtomically(path, json.Dump());
        return true;
    } catch (const FileError& error) {
        Log::Warning("USER_SYNC: could not write {}. {}", path, error.what());
        return false;
    }
}

}  // namespace

// User 42 with an empty `appCode` gets `users/42/app` below the data folder, the same folder as
// with the code "app".
UserSyncStore::UserSyncStore(int userId, std::string_view appCode)
    : folder_(JoinPath(JoinPath(BaseFolder(), std::to_string(userId)), appCode.empty() ? "app" : appCode)) {}

std::string UserSyncStore::BaseFolder() {
    return JoinPath(Device::Get().DataFolder(), "users");
}

UserSyncCache UserSyncStore::LoadCache() const {
    return Load(JoinPath(folder_, kCacheFile), CacheFromJson);
}

std::vector<SyncOp> UserSyncStore::LoadPending() const {
    return Load(JoinPath(folder_, kPendingFile), PendingFromJson, StoredStateNotices::Kind::UnsentChangesSetAside);
}

bool UserSyncStore::SaveCache(const UserSyncCache& cache) const {
    return Save(JoinPath(folder_, kCacheFile), CacheToJson(cache));
}

bool UserSyncStore::SavePending(const std::vector<SyncOp>& pending) const {
    return Save(JoinPath(folder_, kPendingFile), SyncOpsToJson(pending));
}

void UserSyncStore::SetCacheAside() const {
    SetFileAside(JoinPath(folder_, kCacheFile));
}

// `SetAside::Delete` skips the walk and removes the folder with all it holds. `Keep` removes entry
// by entry, and then the folder only if no copy was found, since removing it would take the copies
// along.
void UserSyncStore::Delete(SetAside setAside) const {
    bool keepsCopies = false;
    if (setAside == SetAside::Keep) {
        std::error_code noFolder;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, noFolder)) {
            const std::string name = entry.path().filename();
            // The name of copy 0 serves as a prefix, so longer names that begin with it count as
            // copies too.
            const bool isCopy = name.starts_with(SetAsideCopyOf(std::string(kCacheFile), 0)) ||
                                name.starts_with(SetAsideCopyOf(std::string(kPendingFile), 0));
            if (!isCopy && !RemovePath(entry.path())) {
                Log::Warning("USER_SYNC: could not delete {}.", entry.path().string());
            }
            keepsCopies = keepsCopies || isCopy;
        }
    }
    if (!keepsCopies && !RemovePath(folder_)) Log::Warning("USER_SYNC: could not delete {}.", folder_);
}

}  // namespace vintaro
