// What request bodies and answers may hold at once of something that many clients share, the server's memory or the
// disk, in all and for one client, so that many large uploads or slow readers together cannot exhaust it, and a few
// clients cannot take it all.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vintaro::localserver {

/// Safe across threads.
class ByteBudget {
public:
    /// What one body or answer holds, for the client under `key`. Moving one hands its bytes over.
    struct Claim {
        Claim() = default;
        explicit Claim(std::string clientKey) : key(std::move(clientKey)) {}
        Claim(Claim&& other) noexcept;
        Claim& operator=(Claim&& other) = delete;
        Claim(const Claim&) = delete;

        std::string key;
        std::size_t bytes = 0;
    };

    ByteBudget(std::size_t totalBytes, std::size_t perClientBytes);

    /// Raises `claim` to `bytes`; false, changing nothing, where that would pass a bound.
    bool Grow(Claim& claim, std::size_t bytes);
    /// Gives back all that `claim` holds.
    void Release(Claim& claim);

    std::size_t PerClient() const { return perClient_; }

private:
    const std::size_t total_;
    const std::size_t perClient_;
    std::mutex mutex_;
    std::size_t held_ = 0;
    std::unordered_map<std::string, std::size_t> byClient_;
};

}  // namespace vintaro::localserver
