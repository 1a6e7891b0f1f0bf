/*
 * Drives the limit log with a clock that moves only when a test moves it, and counts the lines
 * that reach a captured log. Notes made at one instant show what is merged into one line, and
 * steps of the clock show when a line may come again.
 */
#include "localserver/http/limit_log.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace vintaro::localserver {
namespace {

TEST(LimitLog, NotesEachLimitOnceAMinuteForEachClientAsTheLimitsCountIt) {
    const test::LogCapture log;
    LimitLog::Clock::time_point now{};
    // The clock reads `now` by reference, so adding to it moves the log's time without any
    // sleeping.
    LimitLog limits([&] { return now; });
    // The addresses that the limits count as one client are one line together.
    for (const char* address : {"2001:db8:5:5::1", "2001:db8:5:5::2", "2001:DB8:5:5:ffff::9", "2001:db8:5:6::1",
                                "10.0.0.1", "::ffff:10.0.0.1", "10.0.0.2"}) {
        limits.Note("failed logins per address", address);
    }
    limits.Note("mail per address", "10.0.0.1");
    EXPECT_EQ(log.Count("refused or cut a request from 2001:db8:5:5::/64"), 1);
    EXPECT_EQ(log.Count("refused or cut a request from 2001:db8:5:6::/64"), 1);
    EXPECT_EQ(log.Count("\"failed logins per address\" refused or cut a request from 10.0.0.1"), 1);
    EXPECT_EQ(log.Count("refused or cut a request from 10.0.0.2"), 1);
    EXPECT_EQ(log.Count("\"mail per address\" refused or cut a request from 10.0.0.1"), 1);
    EXPECT_EQ(log.Count("refused or cut"), 5);

    now += LimitLog::kQuietTime - std::chrono::seconds(1);
    limits.Note("failed logins per address", "2001:db8:5:5::77");
    EXPECT_EQ(log.Count("refused or cut"), 5);
    // The quiet time runs from the last line written: the note silenced a second ago does not
    // extend it, and its exact end is already enough.
    now += std::chrono::seconds(1);
    limits.Note("failed logins per address", "2001:db8:5:5::77");
    EXPECT_EQ(log.Count("refused or cut a request from 2001:db8:5:5::/64"), 2);
}

TEST(LimitLog, NotesALimitOfTheWholeServerOnceAMinuteInAll) {
    const test::LogCapture log;
    LimitLog::Clock::time_point now{};
    LimitLog limits([&] { return now; });
    for (int request = 0; request < 3; ++request) limits.NoteForAll("disk full");
    // A client's own line for the same limit is another one.
    limits.Note("disk full", "10.0.0.1");
    EXPECT_EQ(log.Count("\"disk full\" refused or cut requests, whoever sent them"), 1);
    EXPECT_EQ(log.Count("refused or cut"), 2);

    now += LimitLog::kQuietTime;
    limits.NoteForAll("disk full");
    EXPECT_EQ(log.Count("\"disk full\" refused or cut requests, whoever sent them"), 2);
}

TEST(LimitLog, AFloodOfClientsKeepsItsMemoryBounded) {
    const test::LogCapture log;
    LimitLog::Clock::time_point now{};
    LimitLog limits([&] { return now; });
    for (int minute = 0; minute < 4; ++minute) {
        for (std::size_t client = 0; client < LimitLog::kSweepAt; ++client) {
            limits.Note("connections per address", fmt::format("10.{}.{}.{}", minute, client >> 8, client & 255));
        }
        // Were entries kept from earlier rounds, the second would already end with twice
        // `kSweepAt`.
        EXPECT_LE(limits.Entries(), LimitLog::kSweepAt);
        now += LimitLog::kQuietTime;
    }
    EXPECT_EQ(log.Count("refused or cut"), 4 * static_cast<int>(LimitLog::kSweepAt)) << "each new client logged";
}

}  // namespace
}  // namespace vintaro::localserver
