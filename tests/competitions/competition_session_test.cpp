/*
 * Plays the daily competition against the test server and checks when tasks change, awards arrive
 * and the board is given back. StartDaily puts a task into `tasks`, Win hands its solution to the
 * session in the background, and RunFor lets the fanfare, the answers and the retries happen.
 * Entries in `fates` delay or break single requests. The outcome is read from what the host
 * recorded, such as the status line, the messages told and the generated games.
 */
#include <gtest/gtest.h>

#include "competitions/awards/player_awards.h"
#include "competitions/competition_scene.h"
#include "competitions/unsent_solves.h"

namespace vintaro::test {
namespace {

constexpr double kAMinute = 60;
/// Longer than the longest pause between two attempts to send a solution.
constexpr double kLongestRetryPause = 31;

class RunningCompetition : public testing::Test, public CompetitionScene {
protected:
    void StartDaily() { Await(session.StartCompetitionRoutine(dailyId)); }

    /// Hands over the right solution of a task, as the play screen does at the win.
    void Win(int seq) {
        // The solution for `seq` is put on the newest task, so `seq` must be the number of the
        // task now on the board.
        Game game = tasks.back();
        game.sol = Game::ParseTriplesList(server.SolutionOf(dailyId, seq), game.Representation());
        // Started, not awaited: the caller can let time pass, load another game or change the
        // fates while the solution is under way.
        routines.Start(session.HandleSolveRoutine(game));
    }

    // Leaves the third task on the board, unsolved; each win before it gets eight seconds, one
    // more than the fanfare.
    void PlayUpToTheLastTask() {
        StartDaily();
        for (const int seq : {1, 2}) {
            Win(seq);
            RunFor(kFanfareSeconds + 1);
        }
    }

    static bool HasUnsentSolution() { return UnsentSolves::FirstOf(UnsentSolves::CurrentPlayer()).has_value(); }

    static int Suns() {
        for (const auto& entry : PlayerAwards::DisplayList()) {
            if (entry.code == "sun") return entry.quantity;
        }
        return 0;
    }

    // Read after the base class has registered the player and refreshed the mailbox; before that
    // there might be no item, and at(0) would throw.
    const int dailyId = CompetitionMailboxService::ActiveItems().at(0).id;
};

TEST_F(RunningCompetition, TheNextTaskWaitsForTheFanfareAndForTheAnswer) {
    StartDaily();
    EXPECT_EQ(status, "Puzzle 1 of 3 · Vintaro Daily · 2030-01-15");
    EXPECT_FALSE(CompetitionMailboxService::HasUnreadMailboxItems());

    // The answer comes after 2 seconds but the fanfare lasts 7, so the second task is due between
    // 6.9 and 7.1. The repeated win must not send a second request.
    fates.emplace("/solve", HttpFate::Forward().After(2));
    Win(1);
    Win(1);
    RunFor(6.9);
    EXPECT_EQ(Requests("/solve"), 1);
    EXPECT_EQ(tasks.size(), 1U);
    RunFor(0.2);
    EXPECT_EQ(tasks.size(), 2U);
    EXPECT_TRUE(status.starts_with("Puzzle 2 of 3"));

    // Now the answer is the slower one: the fanfare ends at 7 seconds and the third task waits
    // until 10.
    fates.insert_or_assign("/solve", HttpFate::Forward().After(10));
    Win(2);
    RunFor(10.1);
    EXPECT_EQ(tasks.size(), 3U);
}

TEST_F(RunningCompetition, TheLastTaskGrantsTheAwardOnceAndReturnsToOrdinaryPlay) {
    PlayUpToTheLastTask();
    Win(3);
    RunFor(kFanfareSeconds + 1);
    EXPECT_FALSE(session.IsActive());
    EXPECT_EQ(status, "");
    EXPECT_EQ(Suns(), 1);
    EXPECT_EQ(generatedGames, 1);
    EXPECT_TRUE(CompetitionMailboxService::ActiveItems().empty());
}

TEST_F(RunningCompetition, ARefusedSolutionIsToldAndTheMailboxOffersTheTaskAgain) {
    StartDaily();
    Game wrong = tasks.back();
    wrong.sol = CellList{{0, 0, 1}};
    // Awaited to its end, so the checks need no time to pass for a fanfare.
    Await(session.HandleSolveRoutine(wrong));
    EXPECT_TRUE(log.Contains("Competition solve failed: "));
    EXPECT_EQ(told, std::vector<std::string>{"Your solution to puzzle 1 was not counted. That solution is not right."});
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(session.IsActive());
    EXPECT_EQ(generatedGames, 1);
    EXPECT_FALSE(HasUnsentSolution()) << "a refusal is the server's last word";

    StartDaily();
    EXPECT_TRUE(status.starts_with("Puzzle 1 of 3"));
    Win(1);
    RunFor(kFanfareSeconds + 1);
    EXPECT_TRUE(status.starts_with("Puzzle 2 of 3"));
}

TEST_F(RunningCompetition, ASolutionThatTheServerCannotTakeYetIsSentAgainUntilItIs) {
    // One outage per task: no connection, a stopping server and a rate limit. All three mean "try
    // later", unlike a refusal, which ends the run.
    const HttpFate outages[] = {
        HttpFate::Fail(),
        HttpFate::Answer(503, R"({"detail":"The server is stopping"})"),
        HttpFate::Answer(429, R"({"detail":"Too many requests from your address"})"),
    };
    StartDaily();
    for (int seq = 1; seq <= 3; ++seq) {
        SCOPED_TRACE(seq);
        fates.insert_or_assign("/solve", outages[seq - 1]);
        Win(seq);
        RunFor(kFanfareSeconds + 1);
        EXPECT_EQ(status, fmt::format("Puzzle {} of 3 solved · waiting for the server", seq));
        EXPECT_EQ(dismissals, seq);
        EXPECT_EQ(tasks.size(), seq) << "the board stays on the solved task";
        EXPECT_TRUE(HasUnsentSolution());

        // The pause between the attempts grows, and they go on.
        const int attempts = Requests("/solve");
        // Between 2 and 6 further attempts in a minute show that sending goes on without flooding
        // the server.
        RunFor(kAMinute);
        EXPECT_GE(Requests("/solve") - attempts, 2);
        EXPECT_LE(Requests("/solve") - attempts, 6);
        fates.erase("/solve");
        // The next attempt may have been put off just before the outage ended, so the wait covers
        // the longest pause.
        RunFor(kLongestRetryPause);
        if (seq < 3) EXPECT_TRUE(status.starts_with(fmt::format("Puzzle {} of 3 ·", seq + 1)));
    }
    EXPECT_FALSE(session.IsActive());
    EXPECT_EQ(Suns(), 1);
    EXPECT_EQ(generatedGames, 1);
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(HasUnsentSolution());
}

TEST_F(RunningCompetition, AWaitingSolutionOfACompetitionThatWasLeftStillCountsOrTellsWhyNot) {
    StartDaily();
    fates.emplace("/solve", HttpFate::Fail());
    Win(1);
    RunFor(kFanfareSeconds + 1);
    // Leaves the competition while its solution is still unsent; the retries must go on without
    // it.
    LoadOtherGame();
    fates.clear();
    RunFor(kLongestRetryPause);
    EXPECT_FALSE(HasUnsentSolution());
    EXPECT_EQ(CompetitionMailboxService::ActiveItems().at(0).next_seq, 2) << "the mailbox was refreshed";
    EXPECT_TRUE(told.empty());

    StartDaily();
    fates.emplace("/solve", HttpFate::Fail());
    Win(2);
    RunFor(kFanfareSeconds + 1);
    LoadOtherGame();
    // The server's day passes while the attempts still fail, so the first one to get through finds
    // the competition closed and is refused.
    server.Advance(kMsPerDay);
    fates.clear();
    RunFor(kLongestRetryPause);
    EXPECT_FALSE(HasUnsentSolution());
    EXPECT_EQ(told, std::vector<std::string>{"Your solution to puzzle 2 was not counted. This competition is over."});
    EXPECT_EQ(generatedGames, 0) << "the board is the player's";
}

TEST_F(RunningCompetition, AGameLoadedDuringTheFanfareKeepsTheBoardAndTheAwardStillArrives) {
    PlayUpToTheLastTask();
    const int dismissalsBefore = dismissals;
    Win(3);
    RunFor(1);
    // One second into the fanfare the player takes the board. The award must still come, but
    // neither a generated game nor a dismissal may disturb the loaded game.
    LoadOtherGame();
    RunFor(kFanfareSeconds);
    EXPECT_EQ(generatedGames, 0);
    EXPECT_EQ(dismissals, dismissalsBefore);
    EXPECT_EQ(Suns(), 1);
}

TEST_F(RunningCompetition, AGameLoadedDuringTheClosingRefreshKeepsTheBoard) {
    PlayUpToTheLastTask();
    // Holds back the refresh of the awards, so the sun seen after the fanfare can only come from
    // the solve answer. When the refresh arrives, it must not add a second one.
    fates.emplace("/collectibles?", HttpFate::Forward().After(5));
    Win(3);
    RunFor(kFanfareSeconds + 1);
    EXPECT_EQ(Suns(), 1) << "shown ahead of the refresh";
    LoadOtherGame();
    RunFor(5);
    EXPECT_EQ(generatedGames, 0);
    EXPECT_EQ(Suns(), 1);
}

TEST_F(RunningCompetition, ALateAnswerDoesNotAdvanceTheResumedRun) {
    StartDaily();
    // Only the answer is late; the server takes the solution at once, so the resumed run begins
    // with task 2.
    fates.emplace("/games/1/solve", HttpFate::Forward().After(20));
    Win(1);
    RunFor(1);
    StartDaily();
    Win(2);
    RunFor(25);
    // Task 1, task 2 from the resumed start and task 3 from its win. The answer to the first win
    // arrives at 20 seconds, within this wait, and would add a fourth if it still counted.
    EXPECT_EQ(tasks.size(), 3U);
    EXPECT_TRUE(status.starts_with("Puzzle 3 of 3"));
}

TEST_F(RunningCompetition, AStartThatFailsOrIsOvertakenLeavesTheBoardAlone) {
    fates.emplace("/start", HttpFate::Fail());
    StartDaily();
    EXPECT_TRUE(log.Contains("Competition start failed: unknown"));
    EXPECT_FALSE(boardClaimed);

    fates.insert_or_assign("/start", HttpFate::Forward().After(3));
    // StartDaily would wait for the start to finish; run in the background, it can be overtaken
    // before the answer comes at 3 seconds.
    routines.Start(session.StartCompetitionRoutine(dailyId));
    LoadOtherGame();
    RunFor(4);
    EXPECT_TRUE(tasks.empty());
    EXPECT_FALSE(session.IsActive());
}

TEST(CompetitionEnd, IsReadFromTheFlagThenTheNextTaskThenTheCount) {
    const CompetitionApi::CompetitionGameTask next{.task = Game()};
    const auto isFinished = CompetitionSessionController::IsCompetitionFinished;
    // The flag wins even over a next task, and a next task wins over the count of 3 out of 3.
    // Without either, the answer's solved_seq is compared with its total: 3 of 4 goes on although
    // the caller's total is 3, while a total of 0 gives way to the caller's 2.
    EXPECT_TRUE(isFinished({.completed = true, .next_game = next}, 1, 3));
    EXPECT_FALSE(isFinished({.solved_seq = 3, .next_game = next}, 3, 3));
    EXPECT_TRUE(isFinished({.solved_seq = 2, .games_total = 0}, 1, 2));
    EXPECT_FALSE(isFinished({.solved_seq = 3, .games_total = 4}, 3, 3));
}

}  // namespace
}  // namespace vintaro::test
