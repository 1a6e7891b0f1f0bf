#include "localserver/http/client_address.h"

namespace vintaro::localserver {

TrustedProxies::TrustedProxies(const std::vector<std::string>& entries) : entries_(entries) {}

bool TrustedProxies::Contains(std::string_view peer) const {
    for (const std::string& entry : entries_) {
        if (entry == peer) return true;
    }
    return false;
}

std::string TrustedProxies::ClientOf(std::string_view peer, std::string_view /*forwardedFor*/) const {
    return std::string(peer);
}

std::string LimitKey(std::string_view address) {
    return std::string(address);
}

}  // namespace vintaro::localserver
