#include "localserver/http/client_address.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "base/text.h"

namespace vintaro::localserver {
namespace {

using Address = std::array<std::uint8_t, 16>;

constexpr int kIpv4Bits = 32;
constexpr int kIpv6Bits = 128;
/// Of an IPv4-mapped IPv6 address, the part before the IPv4 one: 80 zero bits, then 16 one bits.
constexpr std::size_t kMappedPrefixBytes = 12;
constexpr int kMappedPrefixBits = 96;
/// What one subscriber is given of IPv6, and so what one client counts as.
constexpr std::size_t kSubscriberBytes = 8;
/// Longer than any address, with room for a port; a longer text is no address and is not copied.
constexpr std::size_t kMaxAddressText = 64;
constexpr std::string_view kBlanks = " \t";

bool IsMapped(const Address& address) {
    return std::all_of(address.begin(), address.begin() + 10, [](std::uint8_t byte) { return byte == 0; }) &&
           address[10] == 0xff && address[11] == 0xff;
}

/// A plain IPv4 or IPv6 address, IPv4 as mapped.
std::optional<Address> ParseAddress(std::string_view text) {
    if (text.empty() || text.size() > kMaxAddressText) return std::nullopt;
    const std::string terminated(text);
    Address address{};
    in_addr ipv4{};
    if (inet_pton(AF_INET, terminated.c_str(), &ipv4) == 1) {
        address[10] = 0xff;
        address[11] = 0xff;
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&ipv4), 4, address.begin() + kMappedPrefixBytes);
        return address;
    }
    in6_addr ipv6{};
    if (inet_pton(AF_INET6, terminated.c_str(), &ipv6) == 1) {
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&ipv6), address.size(), address.begin());
        return address;
    }
    return std::nullopt;
}

/// The usual text: IPv4 for a mapped address, IPv6 compressed and in lower case.
std::string TextOf(const Address& address) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (IsMapped(address)) {
        inet_ntop(AF_INET, address.data() + kMappedPrefixBytes, text.data(), text.size());
    } else {
        inet_ntop(AF_INET6, address.data(), text.data(), text.size());
    }
    return text.data();
}

bool IsPort(std::string_view text) {
    return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// One element of a forwarded list: an address, "IPV4:PORT", "[IPV6]" or "[IPV6]:PORT". Anything else, such as
/// "unknown" or an obfuscated name, names no address.
std::optional<Address> ParseForwarded(std::string_view element) {
    const std::size_t first = element.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    element = element.substr(first, element.find_last_not_of(kBlanks) - first + 1);

    if (element.starts_with('[')) {
        const std::size_t close = element.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view rest = element.substr(close + 1);
        if (!rest.empty() && !(rest.starts_with(':') && IsPort(rest.substr(1)))) return std::nullopt;
        const std::optional<Address> address = ParseAddress(element.substr(1, close - 1));
        // Brackets hold IPv6 only.
        if (!address || element.substr(1, close - 1).find(':') == std::string_view::npos) return std::nullopt;
        return address;
    }
    const std::size_t colon = element.find(':');
    if (colon != std::string_view::npos && element.find(':', colon + 1) == std::string_view::npos) {
        // One colon is IPv4 with a port; an IPv6 address has at least two.
        if (!IsPort(element.substr(colon + 1))) return std::nullopt;
        const std::optional<Address> address = ParseAddress(element.substr(0, colon));
        if (!address || !IsMapped(*address)) return std::nullopt;
        return address;
    }
    return ParseAddress(element);
}

std::optional<int> ParseBits(std::string_view text, int most) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const int bits = std::stoi(std::string(text));
    if (bits > most) return std::nullopt;
    return bits;
}

bool SharesPrefix(const Address& address, const Address& network, int bits) {
    const auto whole = static_cast<std::size_t>(bits / 8);
    if (!std::equal(network.begin(), network.begin() + static_cast<std::ptrdiff_t>(whole), address.begin())) {
        return false;
    }
    if (bits % 8 == 0) return true;
    const auto mask = static_cast<std::uint8_t>(0xff << (8 - bits % 8));
    return (address[whole] & mask) == (network[whole] & mask);
}

}  // namespace

TrustedProxies::TrustedProxies(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const std::size_t slash = entry.find('/');
        const std::string_view text = std::string_view(entry).substr(0, slash);
        const std::optional<Address> address = ParseAddress(text);
        const bool ipv4 = text.find(':') == std::string_view::npos;
        std::optional<int> bits = ipv4 ? kIpv4Bits : kIpv6Bits;
        if (slash != std::string::npos) bits = ParseBits(std::string_view(entry).substr(slash + 1), *bits);
        if (!address || !bits) {
            throw std::invalid_argument("not an IP address or ADDRESS/BITS: \"" + entry + "\"");
        }
        networks_.push_back({.bytes = *address, .bits = ipv4 ? *bits + kMappedPrefixBits : *bits});
    }
}

bool TrustedProxies::Contains(const Address& address) const {
    return std::any_of(networks_.begin(), networks_.end(),
                       [&](const Network& network) { return SharesPrefix(address, network.bytes, network.bits); });
}

bool TrustedProxies::Contains(std::string_view peer) const {
    const std::optional<Address> address = ParseAddress(peer);
    return address && Contains(*address);
}

std::string TrustedProxies::ClientOf(std::string_view peer, std::string_view forwardedFor) const {
    if (!Contains(peer)) return std::string(peer);
    // Each proxy adds the address of the one that came to it, so from the right the list is trustworthy for as long
    // as it names trusted proxies. What lies to the left of the first other address, the client may have written.
    std::string_view rest = forwardedFor;
    while (!rest.empty()) {
        const std::size_t comma = rest.rfind(',');
        const std::string_view element = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        const std::optional<Address> address = ParseForwarded(element);
        // A trusted proxy that writes no address has no client to name that could be believed.
        if (!address) break;
        if (!Contains(*address)) return TextOf(*address);
    }
    return std::string(peer);
}

std::string ForwardedOrigin(std::string_view scheme, std::string_view host) {
    constexpr std::size_t kMaxHostText = 255;
    const std::string lowerScheme = ToLower(Trim(scheme));
    const std::string lowerHost = ToLower(Trim(host));
    if (lowerScheme != "http" && lowerScheme != "https") return {};
    if (lowerHost.empty() || lowerHost.size() > kMaxHostText) return {};

    std::string_view name = lowerHost;
    if (name.starts_with('[')) {
        const std::size_t close = name.find(']');
        const std::string_view address = name.substr(1, close == std::string_view::npos ? 0 : close - 1);
        if (close == std::string_view::npos || address.find(':') == std::string_view::npos || !ParseAddress(address)) {
            return {};
        }
        name = name.substr(close + 1);
        if (!name.empty() && !(name.starts_with(':') && IsPort(name.substr(1)))) return {};
    } else {
        const std::size_t colon = name.find(':');
        if (colon != std::string_view::npos && !IsPort(name.substr(colon + 1))) return {};
        name = name.substr(0, colon);
        if (name.empty() ||
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") != std::string_view::npos) {
            return {};
        }
    }
    return lowerScheme + "://" + lowerHost;
}

std::string LimitKey(std::string_view address) {
    std::optional<Address> parsed = ParseAddress(address);
    if (!parsed) return std::string(address);
    if (IsMapped(*parsed)) return TextOf(*parsed);
    std::fill(parsed->begin() + kSubscriberBytes, parsed->end(), 0);
    return TextOf(*parsed) + "/64";
}

}  // namespace vintaro::localserver
