#include "localserver/http/limit_log.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace vintaro::localserver {
namespace {

TEST(LimitLog, NamesEachLimitAndClientOnceAMinuteAndAnIpv6ClientByItsSubnet) {
    test::LogCapture log;
    LimitLog::Clock::time_point now{};
    LimitLog limits([&] { return now; });
    // One subscriber has a /64 of addresses to send from: each would be a line of its own.
    for (int host = 1; host <= 50; ++host)
        limits.Note("short links per address", fmt::format("2001:db8:0:1::{:x}", host));
    limits.Note("short links per address", "2001:db8:0:2::1");
    limits.Note("body rate", "2001:db8:0:1::1");
    limits.Note("body rate", "192.0.2.1");
    limits.Note("body rate", "192.0.2.2");
    EXPECT_EQ(log.Count("\"short links per address\""), 2);
    EXPECT_EQ(log.Count("\"body rate\""), 3);

    now += LimitLog::kQuietTime;
    limits.Note("short links per address", "2001:db8:0:1::ff");
    EXPECT_EQ(log.Count("\"short links per address\""), 3);
}

}  // namespace
}  // namespace vintaro::localserver
