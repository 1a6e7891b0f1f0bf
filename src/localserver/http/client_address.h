// Who a request comes from: the peer itself, or, behind a proxy that the server was told to trust, the client that
// the proxy names. Limits count clients by the key made here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vintaro::localserver {

/// The proxies whose forwarded header names the client. Safe to read from any thread once built.
class TrustedProxies {
public:
    TrustedProxies() = default;
    /// Each entry "ADDRESS" or "ADDRESS/BITS", IPv4 or IPv6. Throws std::invalid_argument naming a bad one.
    explicit TrustedProxies(const std::vector<std::string>& entries);

    bool Empty() const { return networks_.empty(); }
    /// Whether the peer at the textual IP address `peer` is one of them.
    bool Contains(std::string_view peer) const;
    /// The client's address: `peer` itself unless it is trusted; then the address that the forwarded header's value
    /// `forwardedFor` names last and that is not itself trusted, or `peer` where it names none.
    std::string ClientOf(std::string_view peer, std::string_view forwardedFor) const;

private:
    /// IPv4 as IPv4-mapped IPv6, so that one comparison serves both and a mapped peer matches an IPv4 entry.
    struct Network {
        std::array<std::uint8_t, 16> bytes{};
        int bits = 0;
    };

    bool Contains(const std::array<std::uint8_t, 16>& address) const;

    std::vector<Network> networks_;
};

/// "SCHEME://HOST" in lower case, from what a trusted proxy forwards as the scheme and the host that its client sent
/// the request to. Empty unless the scheme is "http" or "https" and the host is one name or address, with a port or
/// without, so that no list or other text passes for a place.
std::string ForwardedOrigin(std::string_view scheme, std::string_view host);

/// What per-client limits count by: an IPv4 address whole, an IPv6 one by its /64, which one subscriber holds.
std::string LimitKey(std::string_view address);

}  // namespace vintaro::localserver
