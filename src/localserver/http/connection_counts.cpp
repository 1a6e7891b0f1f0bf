#include "localserver/http/connection_counts.h"

namespace vintaro::localserver {

ConnectionCounts::Verdict ConnectionCounts::Admit(const std::string& key) {
    const std::lock_guard lock(mutex_);
    if (held_ >= total_) return Verdict::PastTotal;
    if (!key.empty()) {
        const auto ofClient = byClient_.find(key);
        if (ofClient != byClient_.end() && ofClient->second >= perClient_) return Verdict::PastClient;
        ++byClient_[key];
    }
    ++held_;
    return Verdict::Admitted;
}

void ConnectionCounts::Remove(const std::string& key) {
    const std::lock_guard lock(mutex_);
    --held_;
    if (key.empty()) return;
    const auto ofClient = byClient_.find(key);
    if (--ofClient->second == 0) byClient_.erase(ofClient);
}

}  // namespace vintaro::localserver
