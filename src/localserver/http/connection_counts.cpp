#include "localserver/http/connection_counts.h"

#include <cerrno>
#include <chrono>
#include <vector>

#include <sys/socket.h>

namespace vintaro::localserver {

bool PeerHasGone(int socket) {
    char byte = 0;
    const ssize_t count = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

ConnectionCounts::Verdict ConnectionCounts::Admit(const std::string& key, int socket) {
    const std::lock_guard lock(mutex_);
    // The socket has just been accepted, so that one counted under its number has been closed, as the library closes
    // one that it cannot take without a word, and no longer counts.
    Forget(socket);
    const auto now = std::chrono::steady_clock::now();
    if (all_.size() >= total_ && now - lookedAtAll_ >= kLookEvery) {
        lookedAtAll_ = now;
        ForgetGone(all_);
    }
    if (all_.size() >= total_) return Verdict::PastTotal;
    if (!key.empty()) {
        // A client's own are few, so that they are looked at each time, and one that resets its connections as fast
        // as it makes them is never refused while it holds fewer than its share.
        if (const auto ofClient = byClient_.find(key);
            ofClient != byClient_.end() && ofClient->second.sockets.size() >= perClient_) {
            ForgetGone(ofClient->second.sockets);
        }
        if (const auto ofClient = byClient_.find(key);
            ofClient != byClient_.end() && ofClient->second.sockets.size() >= perClient_) {
            return Verdict::PastClient;
        }
        byClient_[key].sockets.insert(socket);
    }
    all_.insert(socket);
    counted_.emplace(socket, Counted{key, ++admissions_});
    return Verdict::Admitted;
}

void ConnectionCounts::Remove(int socket) {
    const std::lock_guard lock(mutex_);
    Forget(socket);
}

std::uint64_t ConnectionCounts::AdmissionOf(int socket) {
    const std::lock_guard lock(mutex_);
    const auto counted = counted_.find(socket);
    return counted == counted_.end() ? 0 : counted->second.admission;
}

void ConnectionCounts::RemoveClosed(int socket, std::uint64_t admission) {
    const std::lock_guard lock(mutex_);
    if (const auto counted = counted_.find(socket);
        counted != counted_.end() && counted->second.admission == admission) {
        Forget(socket);
    }
}

void ConnectionCounts::ForgetGone(const std::unordered_set<int>& sockets) {
    // The set may be one that forgetting removes.
    // Every socket counted is open until its `Remove`, which waits for the lock.
    std::vector<int> gone;
    for (const int socket : sockets) {
        if (PeerHasGone(socket)) gone.push_back(socket);
    }
    for (const int socket : gone) Forget(socket);
}

void ConnectionCounts::Forget(int socket) {
    const auto counted = counted_.find(socket);
    if (counted == counted_.end()) return;
    all_.erase(socket);
    if (!counted->second.key.empty()) {
        const auto ofClient = byClient_.find(counted->second.key);
        ofClient->second.sockets.erase(socket);
        if (ofClient->second.sockets.empty()) byClient_.erase(ofClient);
    }
    counted_.erase(counted);
}

}  // namespace vintaro::localserver
