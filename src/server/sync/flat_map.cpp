/*
 * Holds the records in a hash map by id, beside an ordered set of parent and node pairs that
 * answers ChildIds. Put and Remove change both together, so that each entry has exactly one link.
 */
#include "server/sync/flat_map.h"

#include <algorithm>

namespace vintaro {

const SyncNodeRecord* FlatMap::Find(const std::string& id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second.record;
}

std::vector<const SyncNodeRecord*> FlatMap::Records() const {
    std::vector<const Entry*> entries;
    entries.reserve(entries_.size());
    for (const auto& [id, entry] : entries_) entries.push_back(&entry);
    std::ranges::sort(entries, {}, &Entry::position);

    std::vector<const SyncNodeRecord*> records;
    records.reserve(entries.size());
    for (const Entry* entry : entries) records.push_back(&entry->record);
    return records;
}

std::vector<std::string> FlatMap::ChildIds(const std::string& parentId) const {
    std::vector<std::string> ids;
    // The empty string sorts before any other, so this starts at the parent's first link. The ids
    // come out sorted, not in the order of Records.
    for (auto link = links_.lower_bound({parentId, ""}); link != links_.end() && link->first == parentId; ++link) {
        ids.push_back(link->second);
    }
    return ids;
}

void FlatMap::Put(SyncNodeRecord record) {
    const auto [slot, added] = entries_.try_emplace(record.NodeId);
    Entry& entry = slot->second;
    if (added) {
        entry.position = nextPosition_++;
    } else {
        // Must run while the entry still holds the old parent, or a moved node would stay listed
        // under both.
        links_.erase({entry.record.ParentId, record.NodeId});
    }
    links_.emplace(record.ParentId, record.NodeId);
    entry.record = std::move(record);
}

void FlatMap::Remove(const std::string& id) {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return;
    // The parent id is read from the entry that the next line destroys.
    links_.erase({found->second.record.ParentId, id});
    entries_.erase(found);
}

}  // namespace vintaro
