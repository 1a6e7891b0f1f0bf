// How many connections the listener holds, in all and for each client, so that holding the server takes hundreds of
// addresses rather than one.
#pragma once

#include <string>
#include <unordered_map>

namespace vintaro::localserver {

/// On the network thread only.
class ConnectionCounts {
public:
    enum class Verdict { Admitted, PastTotal, PastClient };

    ConnectionCounts(unsigned total, unsigned perClient) : total_(total), perClient_(perClient) {}

    /// Whether one more from the client under `key` fits. An empty key, a trusted proxy's, counts only in the total.
    Verdict Check(const std::string& key) const;
    void Add(const std::string& key);
    void Remove(const std::string& key);

private:
    const unsigned total_;
    const unsigned perClient_;
    unsigned held_ = 0;
    std::unordered_map<std::string, unsigned> byClient_;
};

}  // namespace vintaro::localserver
