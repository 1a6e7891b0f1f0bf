/*
 * Compares two flat maps by node id, or two settings objects by key, and stamps what differs with
 * the caller's `now`. Nodes take two passes: the new state gives the upserts, the old one the
 * deletes.
 */
#include "server/sync/user_games_change_recorder.h"

#include <unordered_map>

namespace vintaro::UserGamesChangeRecorder {

std::vector<const SyncNodeRecord*> TopDown(const FlatMap& map) {
    std::unordered_map<std::string, std::vector<const SyncNodeRecord*>> children;
    for (const SyncNodeRecord* record : map.Records()) {
        // A record whose parent the map lacks counts as top level, so it is still reached.
        children[map.Contains(record->ParentId) ? record->ParentId : ""].push_back(record);
    }
    std::vector<const SyncNodeRecord*> ordered = std::move(children[""]);
    // The list serves as its own queue; an index stays valid while the insert grows it, where an
    // iterator would not.
    for (size_t next = 0; next < ordered.size(); ++next) {
        const auto group = children.find(ordered[next]->NodeId);
        if (group != children.end()) ordered.insert(ordered.end(), group->second.begin(), group->second.end());
    }
    return ordered;
}

std::vector<SyncOp> DiffTree(const FlatMap& before, const FlatMap& after, UnixMs now) {
    std::vector<SyncOp> ops;
    for (const SyncNodeRecord* record : TopDown(after)) {
        const SyncNodeRecord* old = before.Find(record->NodeId);
        if (old == nullptr || !old->SameContentAs(*record)) ops.push_back(SyncOp::Upsert(*record, now));
    }
    const auto isGone = [&](const std::string& id) { return before.Contains(id) && !after.Contains(id); };
    for (const SyncNodeRecord* record : before.Records()) {
        // A delete takes all below it, so a folder that vanished with its file gives one
        // operation, for the folder.
        if (isGone(record->NodeId) && !isGone(record->ParentId)) ops.push_back(SyncOp::Delete(record->NodeId, now));
    }
    return ops;
}

std::vector<SyncOp> DiffSettings(const Json& before, const Json& after, UnixMs now) {
    std::vector<SyncOp> ops;
    for (const auto& [key, value] : after.Members()) {
        const Json* old = before.Find(key);
        if (old == nullptr || *old != value) ops.push_back(SyncOp::SetSetting(key, value, now));
    }
    return ops;
}

}  // namespace vintaro::UserGamesChangeRecorder
