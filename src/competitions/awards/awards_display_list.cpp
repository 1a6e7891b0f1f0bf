/*
 * Builds lists of awards that stay sorted, because InsertNewestFirst puts each entry in its place.
 * Build starts with the coins and adds the collectibles held, and SplitByTournament breaks such
 * entries up by their sources. Both return new lists and leave their input as it is.
 */
#include "competitions/awards/awards_display_list.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "base/text.h"

namespace vintaro::AwardsDisplayList {
namespace {

using CollectibleApi::CollectibleSource;

/// Behind the entries of the same time, so that these keep their order. Undated ones come last.
void InsertNewestFirst(CollectibleList& list, CollectibleEntry entry) {
    // An empty time compares less than any other, which puts it at the end of this descending
    // order. Into 30, 20, 10 a second 20 goes just before the 10.
    const auto place =
        std::ranges::upper_bound(list, entry.last_granted_at, std::greater(), &CollectibleEntry::last_granted_at);
    list.insert(place, std::move(entry));
}

// The score has 64 bits and the quantity is an int, so the score is clamped: -5 becomes 0, and
// 3,000,000,000 becomes the largest int.
CollectibleEntry CoinsEntry(int64_t totalScore, std::optional<UnixMs> changedAt) {
    return {
        .code = std::string(kCoinsCode),
        .name = std::string(kCoinsCode),
        .quantity = static_cast<int>(std::clamp<int64_t>(totalScore, 0, std::numeric_limits<int>::max())),
        .last_granted_at = changedAt,
    };
}

// The tournament's name serves only when neither the source nor the entry has one.
std::string PrizeLabel(const CollectibleEntry& entry, const CollectibleSource& source) {
    if (!source.prize_name.empty()) return source.prize_name;
    return entry.name.empty() ? source.tournament_name : entry.name;
}

/// Still without sources.
CollectibleEntry ShareOf(const CollectibleEntry& entry, int quantity) {
    CollectibleEntry share = entry;
    share.quantity = quantity;
    share.sources.clear();
    return share;
}

void InsertShares(CollectibleList& list, const CollectibleEntry& entry) {
    // A quantity of 5 with sources of 2 and 1 gives shares of 2, 1 and a rest of 2 without a
    // source. The sources may add up to more than the quantity; the rest then falls below zero and
    // is dropped.
    int64_t rest = entry.quantity;
    for (const CollectibleSource& source : entry.sources) {
        if (source.quantity <= 0) continue;
        CollectibleEntry share = ShareOf(entry, source.quantity);
        share.name = PrizeLabel(entry, source);
        // A source without a time keeps that of the entry.
        if (source.last_granted_at) share.last_granted_at = source.last_granted_at;
        share.sources.push_back(source);
        InsertNewestFirst(list, std::move(share));
        rest -= source.quantity;
    }
    if (rest > 0) InsertNewestFirst(list, ShareOf(entry, static_cast<int>(rest)));
}

}  // namespace

CollectibleList Build(const CollectibleList& earned, int64_t totalScore, std::optional<UnixMs> coinsChangedAt) {
    CollectibleList list{CoinsEntry(totalScore, coinsChangedAt)};
    for (const CollectibleEntry& entry : earned) {
        // An earned entry with the coins' code is left out, so that the coins appear once.
        if (entry.quantity > 0 && !IsCoin(entry)) InsertNewestFirst(list, entry);
    }
    return list;
}

CollectibleList SplitByTournament(const CollectibleList& entries) {
    CollectibleList list;
    for (const CollectibleEntry& entry : entries) {
        if (entry.sources.empty()) {
            InsertNewestFirst(list, entry);
        } else {
            InsertShares(list, entry);
        }
    }
    return list;
}

int TournamentId(const CollectibleEntry& entry) {
    return entry.sources.empty() ? 0 : entry.sources.front().tournament_id;
}

bool IsCoin(const CollectibleEntry& entry) {
    return EqualsIgnoreCase(entry.code, kCoinsCode);
}

}  // namespace vintaro::AwardsDisplayList
