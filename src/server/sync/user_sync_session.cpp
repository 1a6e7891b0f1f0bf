#include "server/sync/user_sync_session.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "base/log.h"
#include "base/numeric.h"
#include "base/runtime.h"
#include "server/sync/user_games_change_recorder.h"
#include "server/sync/user_games_flat_tree.h"
#include "settings/store/string_store_ids.h"
#include "settings/user_conf.h"

namespace vintaro {
namespace {

using IdSet = std::unordered_set<std::string>;

struct OpenSession {
    std::unique_ptr<UserSyncSession> session;
};

Json ParseSettings(std::string_view json) {
    return Json::Object(Json::TryParse(json).value_or(Json()).Members());
}

bool IsSetSetting(const SyncOp& op) {
    return op.Kind == SyncOpKinds::SetSetting;
}

/// Only a file's upsert may make way for a later operation on that node. Operations on folders shape what the ones
/// after them do: a move takes a folder out of the reach of a later delete, and a delete empties it before it is made
/// again.
bool IsReplaceableUpsert(const SyncOp& op) {
    return op.Kind == SyncOpKinds::UpsertNode && !op.IsFolder.value_or(false);
}

void StampChangeTime(StringStoreNode& folder, const IdSet& ids, UnixMs now) {
    for (const auto& node : folder.Children) {
        if (ids.contains(node->Id)) node->ChangedAt = now;
        StampChangeTime(*node, ids, now);
    }
}

}  // namespace

UserSyncSession* UserSyncSession::Current() {
    return Runtime::Service<OpenSession>().session.get();
}

UserSyncSession& UserSyncSession::Open(UserConf& conf, int userId, std::string_view appCode, ImportLocalData import) {
    std::unique_ptr<UserSyncSession>& session = Runtime::Service<OpenSession>().session;
    session.reset(new UserSyncSession(conf, userId, appCode));
    if (import == ImportLocalData::Yes) {
        StringStoreIds::EnsureIds(conf.MyUserGames);
        session->Enqueue(BuildSnapshotOps(conf.MyUserGames, ParseSettings(conf.GetGameSettingsJson()), Now::Utc()));
    }
    session->ApplyView();
    return *session;
}

void UserSyncSession::Close() {
    Runtime::Service<OpenSession>().session.reset();
}

std::vector<SyncOp> UserSyncSession::BuildSnapshotOps(const StringStore& tree, const Json& settings, UnixMs changedAt) {
    std::vector<SyncOp> ops = UserGamesChangeRecorder::DiffTree({}, UserGamesFlatTree::Flatten(tree), changedAt);
    for (SyncOp& op : UserGamesChangeRecorder::DiffSettings({}, settings, changedAt)) ops.push_back(std::move(op));
    return ops;
}

UserSyncSession::UserSyncSession(UserConf& conf, int userId, std::string_view appCode)
    : conf_(conf),
      userId_(userId),
      store_(userId, appCode),
      cache_(store_.LoadCache()),
      pending_(store_.LoadPending()) {
    // Left by a kill between the writing of the two files. Replayed, they would count their points twice.
    const IdSet confirmed(cache_.ConfirmedOpIds.begin(), cache_.ConfirmedOpIds.end());
    if (std::erase_if(pending_, [&](const SyncOp& op) { return confirmed.contains(op.OpId); }) > 0) StoreQueue();
}

bool UserSyncSession::RecordUserGames(StringStore& tree) {
    StringStoreIds::EnsureIds(tree);
    const UnixMs now = Now::Utc();
    FlatMap after = UserGamesFlatTree::Flatten(tree);
    std::vector<SyncOp> ops = UserGamesChangeRecorder::DiffTree(recordedTree_, after, now);

    IdSet changed;
    for (const SyncOp& op : ops) changed.insert(op.NodeId.value_or(""));
    std::vector<SyncOp> before = pending_;
    if (!Enqueue(std::move(ops))) {
        pending_ = std::move(before);
        return false;
    }
    StampChangeTime(tree.Root, changed, now);
    recordedTree_ = std::move(after);
    return true;
}

void UserSyncSession::RecordSettings(std::string_view settingsJson) {
    const Json before = std::exchange(recordedSettings_, ParseSettings(settingsJson));
    Enqueue(UserGamesChangeRecorder::DiffSettings(before, recordedSettings_, Now::Utc()));
}

void UserSyncSession::RecordScore(std::int64_t totalScore) {
    const std::int64_t before = std::exchange(recordedScore_, totalScore);
    if (totalScore != before) Enqueue({SyncOp::AddScore(totalScore - before)});
}

void UserSyncSession::Drop(const std::string& opId) {
    if (std::erase_if(pending_, [&](const SyncOp& op) { return op.OpId == opId; }) == 0) return;
    StoreQueue();
    ApplyView();
}

std::vector<SyncOp> UserSyncSession::TakeBatch(int max) const {
    return {pending_.begin(), pending_.begin() + std::min(std::max(1, max), PendingCount())};
}

bool UserSyncSession::ApplyResponse(const SyncResponseDto& answer, const SyncRequestDto& request) {
    IdSet sent;
    for (const SyncOp& op : request.Ops) sent.insert(op.OpId);
    std::erase_if(pending_, [&](const SyncOp& op) { return sent.contains(op.OpId); });
    if (answer.SessionTakenOver) {
        // A displaced device is not sent the view, but learns whether the server still holds the history it saw.
        heardTakeover_ = true;
        if (request.SinceVersion > 0 && answer.SinceVersion == 0) holdsWhatTheServerLost_ = true;
        StoreQueue();
        return false;
    }

    const bool isFirstAnswer = !cache_.ReceivedFromServer;
    const std::int64_t since = answer.SinceVersion.value_or(request.SinceVersion);
    // Versions only grow on a server: one that is behind this device was restored, or the device's copy is damaged.
    // One that answers from 0 though asked from later no longer holds the history that this device saw.
    const bool lost = request.SinceVersion > 0 && (since == 0 || answer.Version < request.SinceVersion);
    if (lost) {
        Log::Warning(
            "USER_SYNC: this device saw version {} of a history that the server, at {}, no longer holds; taking "
            "the server's whole view.",
            request.SinceVersion, answer.Version);
        former_ = cache_;
    }
    const bool sendsAgain = since == 0 && former_.has_value();
    MergeIntoCache(answer, since);
    if (since == 0) SendAgainWhatTheServerLost();
    // A server that does not send the whole view by itself is asked for it at once.
    if (lost && since != 0) cache_.ReceivedFromServer = false;
    confirmed_.insert(confirmed_.end(), request.Ops.begin(), request.Ops.end());
    if (former_) {
        // The former view stays on the disk until the whole one has come, so that a game ended meanwhile asks again.
        StoreQueue();
    } else if (!sendsAgain) {
        StoreCacheAndQueue();
    } else if (StoreQueue()) {
        // What goes to the server again is queued on the disk before the view that lacks it takes the former one's
        // place: a game ended in between sends it at its next start, or finds the former view and works it out again.
        // What only this device still had of the account stays in a copy too.
        store_.SetCacheAside();
        StoreCacheAndQueue();
    }
    ApplyView();
    return (lost && since != 0) || (isFirstAnswer && SeedSettings());
}

/// Appends the operations of one recording, which names no node or setting twice, and drops those they make needless.
/// False when the queue could not be stored.
bool UserSyncSession::Enqueue(std::vector<SyncOp> ops) {
    if (ops.empty()) return true;
    IdSet nodes;
    IdSet keys;
    for (const SyncOp& op : ops) {
        if (op.NodeId) nodes.insert(*op.NodeId);
        if (op.Key) keys.insert(*op.Key);
    }
    std::erase_if(pending_, [&](const SyncOp& old) {
        if (IsSetSetting(old)) return keys.contains(old.Key.value_or(""));
        return IsReplaceableUpsert(old) && nodes.contains(old.NodeId.value_or(""));
    });
    std::ranges::move(ops, std::back_inserter(pending_));
    return StoreQueue();
}

bool UserSyncSession::StoreQueue() const {
    if (confirmed_.empty()) return store_.SavePending(pending_);
    std::vector<SyncOp> queue = confirmed_;
    queue.insert(queue.end(), pending_.begin(), pending_.end());
    return store_.SavePending(queue);
}

/// The cache goes first, so that every change is in one of the two files whenever the game is killed.
void UserSyncSession::StoreCacheAndQueue() {
    cache_.ConfirmedOpIds.clear();
    for (const SyncOp& op : confirmed_) cache_.ConfirmedOpIds.push_back(op.OpId);
    if (store_.SaveCache(cache_)) confirmed_.clear();
    StoreQueue();
}

void UserSyncSession::MergeIntoCache(const SyncResponseDto& answer, std::int64_t sinceVersion) {
    if (sinceVersion == 0) cache_ = {};
    for (const SyncNodeRecord& node : answer.Nodes) {
        UserGamesFlatTree::ApplyServerNode(cache_.Nodes, node);
        if (node.Deleted) {
            cache_.Deleted[node.NodeId] = node.ChangedAt;
        } else {
            cache_.Deleted.erase(node.NodeId);
        }
    }
    for (const SyncSettingRecord& setting : answer.Settings) {
        if (setting.Key.empty()) continue;
        cache_.Settings.Set(setting.Key, setting.Value);
        if (setting.ChangedAt > 0) cache_.SettingTimes[setting.Key] = setting.ChangedAt;
    }
    cache_.TotalScore = std::max<std::int64_t>(0, answer.TotalScore);
    cache_.Version = answer.Version;
    cache_.VersionTag = answer.VersionTag;
    cache_.ReceivedFromServer = true;
}

/// A server restored from an older copy has lost what it took after that copy was made, though this device still has
/// it: a node that the whole view names neither live nor deleted, or in a state older than the one this device saw,
/// goes to the server again, and so does a delete that the view has not, rather than vanish from the library or come
/// back into it; so does a setting. Each goes with the change time that the device saw, so that a change made since by
/// another device still wins. They come before the changes still queued, which are later than them and may move or
/// delete them; a node that one of those names is left to it.
void UserSyncSession::SendAgainWhatTheServerLost() {
    if (!former_) return;
    IdSet queued;
    for (const SyncOp& op : pending_) queued.insert(op.NodeId.value_or(""));
    FlatMap kept = cache_.Nodes;
    std::unordered_map<std::string, UnixMs> seenAt;
    const auto serverTime = [this](const std::string& id) -> std::optional<UnixMs> {
        if (const SyncNodeRecord* node = cache_.Nodes.Find(id)) return node->ChangedAt;
        if (const auto deleted = cache_.Deleted.find(id); deleted != cache_.Deleted.end()) return deleted->second;
        return std::nullopt;
    };
    for (const SyncNodeRecord* node : former_->Nodes.Records()) {
        if (queued.contains(node->NodeId)) continue;
        const std::optional<UnixMs> held = serverTime(node->NodeId);
        const SyncNodeRecord* live = cache_.Nodes.Find(node->NodeId);
        if (!held || (*held < node->ChangedAt && (live == nullptr || !live->SameContentAs(*node)))) {
            kept.Put(*node);
            seenAt[node->NodeId] = node->ChangedAt;
        }
    }
    for (const auto& [id, deletedAt] : former_->Deleted) {
        const SyncNodeRecord* live = cache_.Nodes.Find(id);
        if (queued.contains(id) || live == nullptr || live->ChangedAt >= deletedAt) continue;
        kept.Remove(id);
        seenAt[id] = deletedAt;
    }
    std::vector<SyncOp> lost = UserGamesChangeRecorder::DiffTree(cache_.Nodes, kept, Now::Utc());
    for (SyncOp& op : lost) {
        if (const auto seen = seenAt.find(op.NodeId.value_or("")); seen != seenAt.end()) op.ChangedAt = seen->second;
    }
    // A setting too, where the device knows when it saw it changed; the server keeps a later change of its own.
    IdSet queuedKeys;
    for (const SyncOp& op : pending_) {
        if (IsSetSetting(op)) queuedKeys.insert(op.Key.value_or(""));
    }
    for (const auto& [key, value] : former_->Settings.Members()) {
        const auto seen = former_->SettingTimes.find(key);
        if (seen == former_->SettingTimes.end() || queuedKeys.contains(key) || cache_.Settings[key] == value) continue;
        const auto held = cache_.SettingTimes.find(key);
        if (held == cache_.SettingTimes.end() || held->second < seen->second) {
            lost.push_back(SyncOp::SetSetting(key, value, seen->second));
        }
    }
    former_.reset();
    pending_.insert(pending_.begin(), std::make_move_iterator(lost.begin()), std::make_move_iterator(lost.end()));
}

/// Gives an account that has no settings yet the ones now shown, and with them the device's language.
bool UserSyncSession::SeedSettings() {
    if (!cache_.Settings.Members().empty() || std::ranges::any_of(pending_, IsSetSetting)) return false;
    Enqueue(UserGamesChangeRecorder::DiffSettings({}, recordedSettings_, Now::Utc()));
    return !pending_.empty();
}

void UserSyncSession::ApplyView() {
    FlatMap nodes = cache_.Nodes;
    Json settings = cache_.Settings;
    std::int64_t totalScore = cache_.TotalScore;
    for (const SyncOp& op : pending_) {
        UserGamesFlatTree::ApplyOp(nodes, op);
        if (IsSetSetting(op) && !op.Key.value_or("").empty()) settings.Set(*op.Key, op.Value);
        if (op.Kind == SyncOpKinds::AddScore) totalScore = SaturatingAdd64(totalScore, op.Delta.value_or(0));
    }
    conf_.ApplySyncedView(UserGamesFlatTree::Build(nodes), settings, std::max<std::int64_t>(0, totalScore));

    // Read back rather than assumed, since the user state completes and clamps what it is given.
    recordedTree_ = UserGamesFlatTree::Flatten(conf_.MyUserGames);
    recordedSettings_ = ParseSettings(conf_.GetGameSettingsJson());
    recordedScore_ = conf_.GetTotalScoreValue();
}

}  // namespace vintaro
