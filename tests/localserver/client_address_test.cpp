/*
 * Checks the rules by which a server behind proxies works out whom it is talking to: which peers
 * count as trusted proxies, which address in a forwarding header is the client, which origin a
 * forwarded scheme and host make, and which key stands for an address. The tests share no state;
 * each runs a table of inputs against expected texts and prints the input of a row that fails. The
 * order that matters is inside ClientOf: the peer must be trusted before its header is looked at,
 * and the header is then read from its right end.
 */
#include "localserver/http/client_address.h"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vintaro::localserver {
namespace {

using testing::HasSubstr;

struct Case {
    std::string_view input;
    std::string_view expected;
};

TEST(TrustedProxies, RefuseAnEntryThatIsNoAddressOrNetworkAndNameIt) {
    // The entries are std::string and not string_view because the expected message is built from
    // them with +.
    for (const std::string entry :
         {"",          "localhost", "1.2.3",       "1.2.3.4.5",    "256.0.0.1",   "010.0.0.1",      "10.0.0.1 ",
          " 10.0.0.1", "10.0.0.0/", "10.0.0.0/33", "10.0.0.0/-1",  "10.0.0.0/+8", "10.0.0.0/8/8",   "10.0.0.0/0x8",
          "/8",        "::1/129",   "::1/0128",    "fe80::1%eth0", "[::1]",       "127.0.0.1:8080", "2001:db8::/32 "}) {
        try {
            // A valid entry comes first, so the message has to name the entry that is wrong and
            // not simply the first one. An exception of another type is not caught below and fails
            // the test too.
            const TrustedProxies proxies({"127.0.0.1", entry});
            ADD_FAILURE() << "accepted \"" << entry << "\"";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"" + entry + "\""));
        }
    }
}

TEST(TrustedProxies, ContainEveryAddressOfTheirNetworksInAnySpelling) {
    const TrustedProxies proxies(
        {"10.0.0.0/8", "172.16.0.0/12", "192.168.1.1", "2001:db8:1::/48", "fd00::1", "::ffff:203.0.113.0/120"});
    const std::pair<std::string_view, bool> cases[] = {
        {"10.0.0.0", true},         {"10.255.1.2", true},
        {"11.0.0.1", false},        {"9.255.255.255", false},
        {"172.16.0.1", true},       {"172.31.255.255", true},
        {"172.32.0.0", false},      {"172.15.255.255", false},
        {"192.168.1.1", true},      {"192.168.1.2", false},
        {"::ffff:10.1.2.3", true},  {"::ffff:a01:203", true},
        {"::10.1.2.3", false},      {"203.0.113.77", true},
        {"203.0.114.1", false},     {"2001:db8:1:ffff::5", true},
        {"2001:0DB8:0001::", true}, {"2001:db8:2::1", false},
        {"fd00:0:0::1", true},      {"FD00::1", true},
        {"fd00::2", false},         {"", false},
        {"garbage", false},         {"10.0.0.1:80", false},
    };
    for (const auto& [peer, contained] : cases) EXPECT_EQ(proxies.Contains(peer), contained) << peer;

    EXPECT_TRUE(TrustedProxies({"0.0.0.0/0"}).Contains("198.51.100.7"));
    // A prefix of 0 covers its own family only, so every IPv4 address does not include an IPv6
    // one.
    EXPECT_FALSE(TrustedProxies({"0.0.0.0/0"}).Contains("2001:db8::1"));
    EXPECT_TRUE(TrustedProxies({"::/0"}).Contains("2001:db8::1"));
    EXPECT_TRUE(TrustedProxies({"10.1.2.3/8"}).Contains("10.200.0.1"));
    EXPECT_TRUE(TrustedProxies().Empty());
    EXPECT_FALSE(TrustedProxies().Contains("127.0.0.1"));
}

TEST(TrustedProxies, NameTheClientThatTheNearestUntrustedHopIs) {
    const TrustedProxies proxies({"127.0.0.1", "10.0.0.0/8", "2001:db8:ffff::/48"});
    const std::pair<std::string, std::string_view> fromProxy[] = {
        {"", "127.0.0.1"},
        {"198.51.100.7", "198.51.100.7"},
        // What the client wrote itself lies to the left of what the proxies added.
        {"6.6.6.6, 198.51.100.7", "198.51.100.7"},
        {"6.6.6.6,198.51.100.7, 10.0.0.2", "198.51.100.7"},
        {"10.0.0.3, 10.0.0.2", "127.0.0.1"},
        {" \t198.51.100.7 ,\t10.0.0.2 ", "198.51.100.7"},
        {"198.51.100.7:4711", "198.51.100.7"},
        {"[2001:DB8::1]:4711", "2001:db8::1"},
        {"[2001:db8::1]", "2001:db8::1"},
        {"2001:0db8:0000::0001", "2001:db8::1"},
        {"::ffff:198.51.100.7", "198.51.100.7"},
        {"6.6.6.6, 2001:db8:1::1, 2001:db8:ffff::9", "2001:db8:1::1"},
        {"6.6.6.6, 198.51.100.7, ::ffff:10.0.0.2", "198.51.100.7"},
        // Past an element that names no address, nothing further to the left can be believed.
        {"6.6.6.6, unknown", "127.0.0.1"},
        {"6.6.6.6, garbage, 10.0.0.2", "127.0.0.1"},
        {"6.6.6.6,", "127.0.0.1"},
        {"6.6.6.6, , 10.0.0.2", "127.0.0.1"},
        {"6.6.6.6 198.51.100.7", "127.0.0.1"},
        {"6.6.6.6;198.51.100.7", "127.0.0.1"},
        {"6.6.6.6, 198.51.100.7:", "127.0.0.1"},
        {"6.6.6.6, 198.51.100.7:123456", "127.0.0.1"},
        {"6.6.6.6, [198.51.100.7]", "127.0.0.1"},
        {"6.6.6.6, [2001:db8::1", "127.0.0.1"},
        {"6.6.6.6, [2001:db8::1]x", "127.0.0.1"},
        {"6.6.6.6, 2001:db8::1:80", "2001:db8::1:80"},
        {"6.6.6.6, " + std::string(5000, '1'), "127.0.0.1"},
    };
    for (const auto& [header, client] : fromProxy) EXPECT_EQ(proxies.ClientOf("127.0.0.1", header), client) << header;

    // Anyone else's header counts for nothing.
    EXPECT_EQ(proxies.ClientOf("203.0.113.5", "198.51.100.7"), "203.0.113.5");
    // This peer differs from the trusted 2001:db8:ffff::/48 in its third group, so it is a client
    // and not a proxy.
    EXPECT_EQ(proxies.ClientOf("2001:db8:1::1", "198.51.100.7"), "2001:db8:1::1");
    EXPECT_EQ(TrustedProxies().ClientOf("127.0.0.1", "198.51.100.7"), "127.0.0.1");
    // A proxy that reaches the server over IPv6 names its clients as well.
    EXPECT_EQ(proxies.ClientOf("::ffff:127.0.0.1", "198.51.100.7"), "198.51.100.7");
    EXPECT_EQ(proxies.ClientOf("2001:db8:ffff::1", "198.51.100.7"), "198.51.100.7");
}

TEST(ForwardedOrigin, IsOneSchemeAndOneHostOrNothing) {
    // Longer than the 253 characters that a DNS name can have.
    const std::string longName(300, 'a');
    // An empty origin means that the pair is refused. Accepted ones come out in lower case with
    // their port kept, even 443 for https. A header with two values is refused as a whole, and
    // neither value is picked.
    const struct {
        std::string_view scheme;
        std::string_view host;
        std::string_view origin;
    } cases[] = {
        {"https", "vintaro.example.org", "https://vintaro.example.org"},
        {"HTTPS", "Vintaro.Example.ORG:8443", "https://vintaro.example.org:8443"},
        {"http", "127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https", "[2001:db8::1]", "https://[2001:db8::1]"},
        {"https", "[2001:db8::1]:443", "https://[2001:db8::1]:443"},
        {"", "vintaro.example.org", ""},
        {"ftp", "vintaro.example.org", ""},
        {"https, http", "vintaro.example.org", ""},
        {"https", "", ""},
        {"https", "a.example, b.example", ""},
        {"https", "evil.example/path", ""},
        {"https", "user@evil.example", ""},
        {"https", "vintaro.example.org:", ""},
        {"https", "vintaro.example.org:80a", ""},
        {"https", ":443", ""},
        {"https", "[2001:db8::1", ""},
        {"https", "[1.2.3.4]", ""},
        {"https", "[2001:db8::1]x", ""},
        {"https", "\xd0\xb0.example", ""},
        {"https", longName, ""},
    };
    for (const auto& [scheme, host, origin] : cases) EXPECT_EQ(ForwardedOrigin(scheme, host), origin) << host;
}

TEST(LimitKey, IsTheIpv4AddressOrTheIpv6SubscribersNetworkHoweverSpelt) {
    const Case cases[] = {
        {"198.51.100.7", "198.51.100.7"},
        {"::ffff:198.51.100.7", "198.51.100.7"},
        {"::FFFF:c633:6407", "198.51.100.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2::ff", "2001:db8:1:2::/64"},
        {"2001:0db8:0001:0002:0000:0000:0000:0001", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"2001:db8::1", "2001:db8::/64"},
        {"::1", "::/64"},
        {"", ""},
    };
    for (const auto& [address, key] : cases) EXPECT_EQ(LimitKey(address), key) << address;
}

}  // namespace
}  // namespace vintaro::localserver
