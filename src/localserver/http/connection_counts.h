// How many connections the listener holds, in all and for each client, so that holding the server takes hundreds of
// addresses rather than one.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace vintaro::localserver {

/// Safe across threads: connections are admitted as they are accepted and released when the library closes them.
class ConnectionCounts {
public:
    enum class Verdict { Admitted, PastTotal, PastClient };

    ConnectionCounts(unsigned total, unsigned perClient) : total_(total), perClient_(perClient) {}

    /// Whether one more from the client under `key` fits, and if so counts it. An empty key, a trusted proxy's, counts
    /// only in the total.
    Verdict Admit(const std::string& key);
    /// Of one that was admitted.
    void Remove(const std::string& key);

private:
    const unsigned total_;
    const unsigned perClient_;
    std::mutex mutex_;
    unsigned held_ = 0;
    std::unordered_map<std::string, unsigned> byClient_;
};

}  // namespace vintaro::localserver
