// The library as sync sees it: node records by id, each naming its parent. The root is not among them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/sync/sync_records.h"

namespace vintaro {

class FlatMap {
public:
    const SyncNodeRecord* Find(const std::string& id) const;
    bool Contains(const std::string& id) const { return entries_.contains(id); }
    size_t Size() const { return entries_.size(); }

    /// In the order in which their ids were first put. The pointers last until the map changes.
    std::vector<const SyncNodeRecord*> Records() const;
    std::vector<std::string> ChildIds(const std::string& parentId) const;

    /// Adds the record, or replaces the one with its id.
    void Put(SyncNodeRecord record);
    void Remove(const std::string& id);

private:
    struct Entry {
        std::uint64_t position = 0;
        SyncNodeRecord record;
    };

    std::unordered_map<std::string, Entry> entries_;
    /// (parent id, node id), so that replaying many deletes does not search the whole library for each.
    std::set<std::pair<std::string, std::string>> links_;
    std::uint64_t nextPosition_ = 0;
};

}  // namespace vintaro
