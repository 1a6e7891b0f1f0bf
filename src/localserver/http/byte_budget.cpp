/*
 * Bytes are counted twice under one lock, in all and by client key, while each claim remembers its
 * own part, so that `Grow` adds only the difference and `Release` takes back just what was added.
 */
#include "localserver/http/byte_budget.h"

#include <utility>

namespace vintaro::localserver {

ByteBudget::Claim::Claim(Claim&& other) noexcept : key(std::move(other.key)), bytes(std::exchange(other.bytes, 0)) {}

ByteBudget::ByteBudget(std::size_t totalBytes, std::size_t perClientBytes)
    : total_(totalBytes), perClient_(perClientBytes) {}

bool ByteBudget::Grow(Claim& claim, std::size_t bytes) {
    if (bytes <= claim.bytes) return true;
    const std::size_t more = bytes - claim.bytes;
    const std::lock_guard lock(mutex_);
    std::size_t& ofClient = byClient_[claim.key];
    if (held_ + more > total_ || ofClient + more > perClient_) {
        // The lookup above has made an entry for a client that held nothing; left in place,
        // refused clients would pile up in the map.
        if (ofClient == 0) byClient_.erase(claim.key);
        return false;
    }
    held_ += more;
    ofClient += more;
    claim.bytes = bytes;
    return true;
}

void ByteBudget::Release(Claim& claim) {
    if (claim.bytes == 0) return;
    const std::lock_guard lock(mutex_);
    held_ -= claim.bytes;
    const auto ofClient = byClient_.find(claim.key);
    ofClient->second -= claim.bytes;
    if (ofClient->second == 0) byClient_.erase(ofClient);
    claim.bytes = 0;
}

}  // namespace vintaro::localserver
