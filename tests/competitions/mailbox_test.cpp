/*
 * Drives the mailbox overlay inside a simulated scene: prepared server answers go in, and row
 * texts, request counts and session state are checked. Tests that need a certain list call Show
 * first and then Serve; a change of clock or language reaches the rows with the next Step. The
 * scene's clock starts at about noon on 2030-01-15, and the end times in the answers are chosen
 * against that.
 */
#include <gtest/gtest.h>

#include "competitions/competition_scene.h"
#include "competitions/mailbox/competition_mailbox_overlay_presenter.h"
#include "competitions/mailbox/mailbox_format.h"
#include "localization/hex_localization.h"
#include "server/anonymous_user_service.h"

namespace vintaro::test {
namespace {

using Texts = std::vector<std::string>;

// The scene is a base class and so is complete before the mailbox, which takes the scene, its root
// and the session as arguments.
class Mailbox : public testing::Test, public CompetitionScene {
protected:
    CompetitionMailboxOverlayPresenter mailbox{Root(), *this, session};
};

TEST_F(Mailbox, ListsNewestFirstAndFollowsARefreshWhileOpen) {
    mailbox.Show();
    Serve("/competitions/active", R"([
        {"id":9,"period_kind":"weekly","period_key":"W3"},
        {"id":1,"starts_at":"2030-01-15T00:00:00Z","title":"<b>Final</b>","tournament_name":"{status}",
         "started_at":"2030-01-15","next_seq":3,"games_total":4},
        {"id":2,"starts_at":"2030-01-15T00:00:00Z","tournament_name":"Cup","period_key":"P","started_at":"2030-01-15"}
    ])");
    // Equal start times fall back on the higher id, so Cup (2) stands before Final (1), and the
    // weekly one without a start time comes last. A next_seq of 3 means two tasks are done, hence
    // 2 of 4. Markup and braces from the server have to appear as plain text, neither styled nor
    // filled in.
    EXPECT_EQ(TextsOf("CompetitionListScroll"),
              (Texts{"Cup", "P · Started", "<b>Final</b>", "{status} · 2 of 4 solved", "Weekly", "W3 · New"}));
    EXPECT_FALSE(TryFind("TournamentGear"));
    EXPECT_FALSE(IsShown("Empty"));

    Serve("/competitions/active", "[]");
    EXPECT_TRUE(IsShown("Empty"));
}

TEST_F(Mailbox, AnOpenListTurnsToANewLanguage) {
    mailbox.Show();
    Serve("/competitions/active", R"([{"id":9,"period_kind":"weekly","period_key":"W3"}])");
    // No new answer is served after the switch, so the rows have to be rewritten from the list
    // already held.
    HexLocalization::Initialize("de");
    Step();
    EXPECT_EQ(TextsOf("CompetitionListScroll"), (Texts{"Wöchentlich", "W3 · Neu"}));
    // The language is shared by the whole process and would otherwise carry over into later tests.
    HexLocalization::Initialize("en");
}

TEST_F(Mailbox, CountsDownInTheTwoLargestUnits) {
    const CompetitionApi::ActiveCompetition item{.period_key = "P", .ends_at = ParseIsoTime("2030-02-01T00:00:00Z")};
    // Units are cut off, not rounded: a millisecond short of a day gives 23 h 59 min, and the 30
    // minutes beyond a day and 5 hours are dropped. An end already past still reads 1 min.
    const std::vector<std::pair<UnixMs, std::string>> cases{
        {kMsPerDay + 5 * kMsPerHour + 30 * kMsPerMinute, "1 d 5 h left"},
        {kMsPerDay - 1, "23 h 59 min left"},
        {kMsPerHour - 1, "59 min left"},
        {-3 * kMsPerDay - kMsPerHour, "1 min left"},
    };
    for (const auto& [timeLeft, text] : cases) {
        EXPECT_EQ(MailboxFormat::FormatDetailLine(item, item.ends_at->Utc() - timeLeft), "P · New · " + text);
    }
}

TEST_F(Mailbox, TheTimeLeftRunsOnWhileTheMailboxIsOpen) {
    mailbox.Show();
    Serve("/competitions/active", R"([{"id":3,"period_key":"P","ends_at":"2030-01-15T13:18:30Z"}])");
    EXPECT_EQ(TextOf("CompetitionRow_3/Detail"), "P · New · 1 h 18 min left");

    platform.clock.Advance(6 * 60);
    Step();
    EXPECT_EQ(TextOf("CompetitionRow_3/Detail"), "P · New · 1 h 12 min left");
    platform.clock.Advance(2 * 60 * 60);
    Step();
    EXPECT_EQ(TextOf("CompetitionRow_3/Detail"), "P · New · 1 min left");
}

TEST_F(Mailbox, ACompetitionWhoseTimeRunsOutWhileTheMailboxIsOpenLeavesIt) {
    mailbox.Show();
    Serve("/competitions/active", R"([{"id":3,"period_key":"P","ends_at":"2030-01-15T12:10:30Z"},
                                      {"id":4,"period_key":"Q","ends_at":"2030-01-15T11:00:00Z"},
                                      {"id":5,"period_key":"R"},
                                      {"id":6,"period_key":"S","ends_at":"2030-01-15T14:00:30Z"}])");
    const int asked = Requests("/competitions/active");
    platform.clock.Advance(9 * 60);
    Step();
    EXPECT_EQ(TextOf("CompetitionRow_3/Detail"), "P · New · 1 min left");
    EXPECT_EQ(Requests("/competitions/active"), asked);

    // Neither the one that had ended already nor the one without an end is asked about, and while the server does
    // not answer, the others count on.
    fates.insert_or_assign("/competitions/active", HttpFate::Answer(503));
    // The clock now stands near 12:11, past the 12:10:30 at which competition 3 ends, and that
    // alone has to cause one request.
    platform.clock.Advance(2 * 60);
    EXPECT_TRUE(RunUntil([&] { return Requests("/competitions/active") == asked + 1; }, 5));
    const std::string before = TextOf("CompetitionRow_6/Detail");
    platform.clock.Advance(60);
    Step();
    EXPECT_NE(TextOf("CompetitionRow_6/Detail"), before);

    Serve("/competitions/active", R"([{"id":5,"period_key":"R"}])");
    EXPECT_FALSE(TryFind("CompetitionRow_3"));
    EXPECT_TRUE(TryFind("CompetitionRow_5"));
    // The one row left has no end, so a further hour must bring no request. The two counted are
    // the failed one and the one that fetched the new list.
    platform.clock.Advance(60 * 60);
    Step(10);
    EXPECT_EQ(Requests("/competitions/active"), asked + 2);
}

TEST_F(Mailbox, TheGearOpensTheTournamentAndTheRowStartsTheCompetition) {
    mailbox.Show();
    Step();
    MoveTo(PointOn("TournamentGear"));
    EXPECT_TRUE(IsShown("MessagesTooltip"));
    Tap("TournamentGear");
    EXPECT_EQ(openedTournaments, std::vector{1});
    // The tap has to stop at the gear; had it reached the row as well, a start request would be
    // counted.
    EXPECT_EQ(Requests("/start"), 0);

    Tap(FindText("Vintaro Daily"));
    EXPECT_FALSE(mailbox.IsVisible());
    EXPECT_TRUE(RunUntil([this] { return session.IsActive(); }));
}

TEST_F(Mailbox, ARowTappedDuringTheFirstLessonGivesTheBoardToTheFirstTask) {
    BeginFirstLesson();
    mailbox.Show();
    Step();
    Tap(FindText("Vintaro Daily"));
    // Running on after the tap gives a board set up late by the interrupted lesson the chance to
    // show in the counts.
    RunFor(2);
    EXPECT_EQ(tasks.size(), 1U);
    EXPECT_EQ(generatedGames, 0);
    EXPECT_EQ(status, "Puzzle 1 of 3 · Vintaro Daily · 2030-01-15");
}

TEST_F(Mailbox, KeepsItsListThroughFailuresAndOfflineButNotWithoutAPlayer) {
    const auto refresh = [this] { return Await(CompetitionMailboxService::RefreshRoutine()); };
    // The status is 200, so the refusal has to come from the body. Note that emplace leaves a fate
    // already stored for the path as it is, unlike insert_or_assign.
    fates.emplace("/competitions/active", HttpFate::Answer(200, "<html>"));
    EXPECT_FALSE(refresh());

    server.Stop();
    ASSERT_TRUE(RunUntil([] { return !HaldenConnectivityService::IsOnline(); }));
    EXPECT_FALSE(refresh());
    mailbox.Show();
    Step();
    // The row is still found after two failed refreshes, and tapping it offline keeps the mailbox
    // open.
    Tap(FindText("Vintaro Daily"));
    EXPECT_TRUE(mailbox.IsVisible());

    server.Start();
    ASSERT_TRUE(RunUntil(HaldenConnectivityService::IsOnline));
    // Without a registration the refresh counts as a success and leaves nothing unread, unlike the
    // failures above.
    AnonymousUserService::ClearRegistrationForRePrompt();
    EXPECT_TRUE(refresh());
    EXPECT_FALSE(CompetitionMailboxService::HasUnreadMailboxItems());
}

}  // namespace
}  // namespace vintaro::test
