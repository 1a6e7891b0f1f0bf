#include "localserver/http/connection_counts.h"

namespace vintaro::localserver {

ConnectionCounts::Verdict ConnectionCounts::Check(const std::string& key) const {
    if (held_ >= total_) return Verdict::PastTotal;
    if (key.empty()) return Verdict::Admitted;
    const auto ofClient = byClient_.find(key);
    return ofClient != byClient_.end() && ofClient->second >= perClient_ ? Verdict::PastClient : Verdict::Admitted;
}

void ConnectionCounts::Add(const std::string& key) {
    ++held_;
    if (!key.empty()) ++byClient_[key];
}

void ConnectionCounts::Remove(const std::string& key) {
    --held_;
    if (key.empty()) return;
    const auto ofClient = byClient_.find(key);
    if (--ofClient->second == 0) byClient_.erase(ofClient);
}

}  // namespace vintaro::localserver
