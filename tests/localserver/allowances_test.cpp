#include "localserver/storage/allowances.h"

#include <functional>

#include "localserver/server_test.h"

namespace vintaro::test {
namespace {

using localserver::AddressAllowances;
using localserver::Allowance;
using localserver::Spent;

constexpr Allowance kTwoAMinute{"test", 2, 100, kMsPerMinute};

TEST(AddressAllowances, EachAddressHasItsOwnRequestsAndBytesRefilledOverTime) {
    AddressAllowances allowances;
    const Allowance other{"other", 2, 100, kMsPerMinute};
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 60, 0), Spent::Yes);
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 60, 0), Spent::TooMuch) << "40 bytes are left";
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 40, 0), Spent::Yes);
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 0, 0), Spent::TooOften);
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "b", 100, 0), Spent::Yes) << "another address";
    EXPECT_EQ(allowances.Spend(other, "a", 100, 0), Spent::Yes) << "another allowance";

    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 0, kMsPerMinute / 4), Spent::TooOften) << "half a request back";
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 50, kMsPerMinute / 2), Spent::Yes);
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 1, 0), Spent::TooOften) << "a clock set back refills nothing";
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 101, 10 * kMsPerMinute), Spent::TooMuch) << "never more than full";
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 100, 10 * kMsPerMinute), Spent::Yes);

    // A clock that steps back and then forward again refills only for the time past the latest it had shown.
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 0, 10 * kMsPerMinute), Spent::Yes);
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 0, 0), Spent::TooOften);
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 0, 10 * kMsPerMinute), Spent::TooOften);
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "a", 0, 10 * kMsPerMinute + kMsPerMinute / 2), Spent::Yes);
}

TEST(AddressAllowances, AFloodOfAddressesKeepsItsMemoryBoundedAndForgetsTheOldestFirst) {
    AddressAllowances allowances;
    const auto flood = [&](int count, UnixMs now) {
        for (int address = 0; address < count; ++address) {
            allowances.Spend(kTwoAMinute, "flood " + std::to_string(address), 1, now);
        }
    };
    allowances.Spend(kTwoAMinute, "first", 100, 0);
    allowances.Spend(kTwoAMinute, "first", 0, 0);
    flood(static_cast<int>(AddressAllowances::kMaxEntries), 1);
    EXPECT_LE(allowances.Entries(), AddressAllowances::kMaxEntries);
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "flood 65535", 100, 1), Spent::TooMuch) << "a recent one is kept";
    EXPECT_EQ(allowances.Spend(kTwoAMinute, "first", 100, 1), Spent::Yes) << "the oldest was forgotten";

    flood(3 * static_cast<int>(AddressAllowances::kMaxEntries), 2);
    EXPECT_LE(allowances.Entries(), AddressAllowances::kMaxEntries);
}

/// The routes that store for anyone, each refused from one address past its allowance, and never from another.
TEST_F(ServerTest, WhatAnyoneMayStoreIsBoundedPerAddress) {
    struct Case {
        std::string_view path;
        std::function<Json(int)> body;
        int allowed;
        std::string_view detail;
        std::string_view limit;
    };
    const std::string longTarget(500'000, 'g');
    const Case cases[] = {
        {"/url-shorts", [](int i) { return J("{{'target':'g={}'}}", i); }, 60, "Too many requests from your address",
         "short links per address"},
        {"/url-shorts", [&](int i) { return Json::Object({{"target", longTarget + std::to_string(i)}}); }, 16,
         "Too much from your address", "short links per address"},
        {"/anonymous/register", [](int i) { return J("{{'installation_id':'i{0}','short_name':'n{0}'}}", i); }, 30,
         "Too many requests from your address", "anonymous players per address"},
        {"/auth/register",
         [](int i) { return J("{{'username':'user{0}','email':'user{0}@example.org','password':'12345678'}}", i); }, 20,
         "Too many requests from your address", "registrations per address"},
        {"/games/archive/solve",
         [](int i) {
             return J("{{'game_id':'{}','task':{{'t':[],'s':[]}},'solution':{{'sol':[]}},'solution_value':1}}", i);
         },
         600, "Too many requests from your address", "archive solves per address"},
    };
    int run = 0;
    for (const Case& test : cases) {
        // Every case starts from full allowances.
        server.Advance(kMsPerDay);
        const std::string address = fmt::format("10.0.{}.1", ++run);
        for (int i = 0; i < test.allowed; ++i) {
            const ServerAnswer answer = server.SendDirect("POST", test.path, test.body(i), address);
            ASSERT_TRUE(answer.Ok()) << test.path << ' ' << i << ' ' << answer.body;
        }
        EXPECT_THAT(server.SendDirect("POST", test.path, test.body(test.allowed), address), IsRefused(429, test.detail))
            << test.path;
        EXPECT_TRUE(log.Contains(fmt::format("\"{}\" refused or cut a request from {}", test.limit, address)));
        EXPECT_TRUE(server.SendDirect("POST", test.path, test.body(test.allowed + 1), address + "0").Ok())
            << test.path << " from another address";
        server.Advance(kMsPerHour);
        EXPECT_TRUE(server.SendDirect("POST", test.path, test.body(test.allowed + 2), address).Ok())
            << test.path << " an hour later";
    }
}

TEST_F(ServerTest, AKnownShortLinkOrInstallationCostsNothing) {
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(server.SendDirect("POST", "/url-shorts", J("{'target':'g=same'}"), "10.0.0.1").Ok());
        ASSERT_TRUE(
            server.SendDirect("POST", "/anonymous/register", J("{'installation_id':'i','short_name':'n'}"), "10.0.0.1")
                .Ok());
    }
}

}  // namespace
}  // namespace vintaro::test
