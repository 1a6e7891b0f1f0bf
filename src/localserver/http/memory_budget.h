// What request bodies and answers above a small size may hold of the server's memory at once, in all and for one
// client, so that many large uploads or slow readers together cannot exhaust it, and a few clients cannot take it all.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vintaro::localserver {

/// Safe across threads.
class MemoryBudget {
public:
    /// What one body or answer holds, for the client under `key`.
    struct Claim {
        std::string key;
        std::size_t bytes = 0;
    };

    /// Up to `smallBytes` a body or answer counts nothing, since the bound on connections bounds those.
    MemoryBudget(std::size_t totalBytes, std::size_t perClientBytes, std::size_t smallBytes);

    /// Raises `claim` to `bytes`; false, changing nothing, where that would pass a bound.
    bool Grow(Claim& claim, std::size_t bytes);
    /// Gives back all that `claim` holds.
    void Release(Claim& claim);

    std::size_t PerClient() const { return perClient_; }
    std::size_t Small() const { return small_; }

private:
    const std::size_t total_;
    const std::size_t perClient_;
    const std::size_t small_;
    std::mutex mutex_;
    std::size_t held_ = 0;
    std::unordered_map<std::string, std::size_t> byClient_;
};

}  // namespace vintaro::localserver
