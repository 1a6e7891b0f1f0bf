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
    if (const auto earlier = bySocket_.find(socket); earlier != bySocket_.end()) Forget(earlier->second);
    const auto now = std::chrono::steady_clock::now();
    if (all_.size() >= total_ && now - lookedAtAll_ >= kLookEvery) {
        lookedAtAll_ = now;
        ForgetGone(all_);
    }
    if (all_.size() >= total_) return Verdict::PastTotal;
    const Token token = ++admissions_;
    if (!key.empty()) {
        // A client's own are few, so that they are looked at each time, and one that resets its connections as fast
        // as it makes them is never refused while it holds fewer than its share.
        if (const auto ofClient = byClient_.find(key);
            ofClient != byClient_.end() && ofClient->second.tokens.size() >= perClient_) {
            ForgetGone(ofClient->second.tokens);
        }
        if (const auto ofClient = byClient_.find(key);
            ofClient != byClient_.end() && ofClient->second.tokens.size() >= perClient_) {
            return Verdict::PastClient;
        }
        byClient_[key].tokens.insert(token);
    }
    all_.insert(token);
    counted_.emplace(token, Counted{socket, key});
    bySocket_[socket] = token;
    return Verdict::Admitted;
}

ConnectionCounts::Token ConnectionCounts::TokenOf(int socket) {
    const std::lock_guard lock(mutex_);
    const auto counted = bySocket_.find(socket);
    return counted == bySocket_.end() ? kNone : counted->second;
}

void ConnectionCounts::Remove(Token token) {
    const std::lock_guard lock(mutex_);
    Forget(token);
}

void ConnectionCounts::ForgetGone(const std::unordered_set<Token>& tokens) {
    // The set may be one that forgetting removes.
    // Every socket counted is open until its count is removed, which waits for the lock, but for the moment after the
    // library has closed one that it could not take.
    std::vector<Token> gone;
    for (const Token token : tokens) {
        if (PeerHasGone(counted_.at(token).socket)) gone.push_back(token);
    }
    for (const Token token : gone) Forget(token);
}

void ConnectionCounts::Forget(Token token) {
    const auto counted = counted_.find(token);
    if (counted == counted_.end()) return;
    all_.erase(token);
    if (!counted->second.key.empty()) {
        const auto ofClient = byClient_.find(counted->second.key);
        ofClient->second.tokens.erase(token);
        if (ofClient->second.tokens.empty()) byClient_.erase(ofClient);
    }
    if (const auto onSocket = bySocket_.find(counted->second.socket);
        onSocket != bySocket_.end() && onSocket->second == token) {
        bySocket_.erase(onSocket);
    }
    counted_.erase(counted);
}

}  // namespace vintaro::localserver
