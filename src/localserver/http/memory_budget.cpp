/*
 * Counts held bytes in all and per client under one mutex, so that a claim grows within both
 * bounds or changes nothing.
 */
#include "localserver/http/memory_budget.h"

namespace vintaro::localserver {

MemoryBudget::MemoryBudget(std::size_t totalBytes, std::size_t perClientBytes, std::size_t smallBytes)
    : total_(totalBytes), perClient_(perClientBytes), small_(smallBytes) {}

bool MemoryBudget::Grow(Claim& claim, std::size_t bytes) {
    // With 16 KiB as the small size, 10 KiB leaves a new claim at zero; growing on to 20 KiB
    // counts all 20.
    if (bytes <= claim.bytes || (claim.bytes == 0 && bytes <= small_)) return true;
    const std::size_t more = bytes - claim.bytes;
    const std::lock_guard lock(mutex_);
    std::size_t& ofClient = byClient_[claim.key];
    if (held_ + more > total_ || ofClient + more > perClient_) {
        // Drops the entry that the lookup may have just made.
        if (ofClient == 0) byClient_.erase(claim.key);
        return false;
    }
    held_ += more;
    ofClient += more;
    claim.bytes = bytes;
    return true;
}

void MemoryBudget::Release(Claim& claim) {
    // A claim at zero may have no entry to find.
    if (claim.bytes == 0) return;
    const std::lock_guard lock(mutex_);
    held_ -= claim.bytes;
    const auto ofClient = byClient_.find(claim.key);
    ofClient->second -= claim.bytes;
    if (ofClient->second == 0) byClient_.erase(ofClient);
    claim.bytes = 0;
}

}  // namespace vintaro::localserver
