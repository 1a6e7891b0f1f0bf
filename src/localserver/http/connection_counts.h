// How many connections the listener holds, in all and for each client, so that holding the server takes hundreds of
// addresses rather than one. Only connections still open count: one that its client has reset no longer does, though
// the library may not have closed it yet, as while its request waits for a worker.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vintaro::localserver {

/// Without waiting: whether the connection on `socket` has failed or been reset. A peer that has closed only its
/// sending side may still be reading, and is not gone.
bool PeerHasGone(int socket);

/// Safe across threads: connections are admitted as they are accepted and released when the library closes them.
class ConnectionCounts {
public:
    enum class Verdict { Admitted, PastTotal, PastClient };
    /// One admission, which stays its own whatever number its socket is given, or is given again once it is closed.
    using Token = std::uint64_t;
    /// Of no admission.
    static constexpr Token kNone = 0;

    ConnectionCounts(unsigned total, unsigned perClient) : total_(total), perClient_(perClient) {}

    /// Whether one more from the client under `key`, on `socket` just accepted, fits, and if so counts it. An empty
    /// key, a trusted proxy's, counts only in the total. Where a bound is met, the connections that it counts are
    /// looked at first, the total's at most once in `kLookEvery`, and those that have gone no longer count.
    Verdict Admit(const std::string& key, int socket);
    /// Of the connection on `socket`, still open: the admission that it is counted as, or `kNone` where it no longer
    /// counts.
    Token TokenOf(int socket);
    /// Of an admission, before or after its socket is closed; nothing where it no longer counts.
    void Remove(Token token);

private:
    struct Client {
        std::unordered_set<Token> tokens;
    };

    /// Under the lock: stops counting those of `tokens` whose connections have gone.
    void ForgetGone(const std::unordered_set<Token>& tokens);
    void Forget(Token token);

    /// Looking at a connection takes a call into the kernel, and the accepting thread would spend itself on a crowd
    /// that reconnects at the total as soon as it is refused, while an honest client's connection waited to be
    /// accepted; a client's share is a few dozen calls at most.
    static constexpr std::chrono::milliseconds kLookEvery{100};

    const unsigned total_;
    const unsigned perClient_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point lookedAtAll_;
    struct Counted {
        int socket = -1;
        std::string key;
    };
    Token admissions_ = kNone;
    std::unordered_map<Token, Counted> counted_;
    /// The admission last counted on each socket number that still counts.
    std::unordered_map<int, Token> bySocket_;
    std::unordered_map<std::string, Client> byClient_;
    std::unordered_set<Token> all_;
};

}  // namespace vintaro::localserver
