/*
 * Checks the boundary between the game and the competition server, in both directions. The parsers
 * are fed hand-made JSON to show which oddities are tolerated, which entries are dropped and which
 * answers are rejected whole. The calls themselves run in a scene, where canned answers or the
 * recorded requests show what was received and sent.
 */
#include "competitions/competition_api.h"

#include <gtest/gtest.h>

#include "competitions/competition_scene.h"
#include "server/auth_session.h"

namespace vintaro::test {
namespace {

using namespace CompetitionApi;

TEST(CompetitionApi, ReadsIntegersFromWhateverCanBeConverted) {
    constexpr int kFallback = -9;
    // Halves go to the even neighbor, so 2.5 gives 2 and 3.5 gives 4. 2147483648 is one more than
    // an int holds and yields the fallback instead of wrapping round.
    const std::vector<std::pair<std::string, int>> cases{
        {"7", 7},
        {"2.5", 2},
        {"3.5", 4},
        {"true", 1},
        {R"(" 12")", 12},
        {"null", kFallback},
        {"2147483648", kFallback},
        {"1e300", kFallback},
        {"[1]", kFallback},
        {R"("x")", kFallback},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(ReadInt(Json::Parse(R"({"v":)" + value + "}"), "v", kFallback), expected) << value;
    }
}

TEST(CompetitionApi, TheActiveListKeepsOnlyPlayableItems) {
    // The bare 7 and the item with no games are dropped. A missing games_total becomes 3, and an
    // unreadable date costs an item only its date.
    const auto items = ParseActiveList(Json::Parse(R"({"items":[
        {"id":5,"is_owner":"TRUE","started_at":"2030-01-01T12:00:00+02:00"}, 7, {"id":6,"games_total":0},
        {"id":2,"games_total":4,"started_at":"soon"}]})"));
    ASSERT_EQ(items.value().size(), 2U);
    EXPECT_EQ(items->at(0).games_total, 3);
    EXPECT_TRUE(items->at(0).is_owner);
    EXPECT_EQ(FormatIsoUtc(items->at(0).started_at.value().Utc()), "2030-01-01T10:00:00Z");
    EXPECT_EQ(items->at(1).id, 2);
    EXPECT_FALSE(items->at(1).started_at);
}

TEST(CompetitionApi, ATaskCarriesNothingButTheTask) {
    // The empty chain goes, as do the start cells that are too short or no list. The cell that is
    // kept loses its fourth value and has its "17" turned into a number; the solution, the message
    // and the other extra keys are left out.
    const Game game = ParseTaskGame(Json::Parse(R"({"t":[[3,4,10],[],[17]],"s":[[0,0,"17",9],[2,0],5],
        "r":"16","gl":"tet","tm":2,"sol":[[1,1,1]],"msg":"hint","gv":3})"));
    EXPECT_EQ(game, Game::FromJson(R"({"t":[[3,4,10],[17]],"s":[[0,0,17]],"r":"16","gl":"tet","tm":2})"));
}

TEST(CompetitionApi, AnUnreadableAnswerEndsTheCallWithoutARecord) {
    CompetitionScene scene;
    for (const char* body : {
             "",
             "<html>",
             "[1]",
             R"({"game":{"task":{"t":[["x"]]}}})",
             R"({"game":{"task":{"t":[[1]],"gl":"cube"}}})",
             R"({"game":{"task":{"t":[[4000]],"r":"2c6"}}})",
         }) {
        // Replaces the previous body; emplace would keep the first one for the whole loop.
        scene.fates.insert_or_assign("/start", HttpFate::Answer(200, body));
        EXPECT_FALSE(scene.Await(Start(1)).record) << body;
    }
}

// Only the task that the server took must be named; everything else of the answer is read leniently.
TEST(CompetitionApi, ASolveAnswerCountsWhenItNamesTheTaskItTook) {
    // solved_seq must read as a number above 0: "3" in quotes will do, while 0, "one" or no value
    // will not, even beside a completed flag.
    const std::pair<std::string_view, bool> cases[]{
        {R"({"solved_seq":1,"completed":false})", true},
        {R"({"solved_seq":"3","completed":"TRUE"})", true},
        {R"({"solved_seq":1,"next_game":{"seq":2,"task":{"t":[[4,6,18]],"s":[[4,2,3]]}}})", true},
        {R"({"solved_seq":3,"games_total":0})", true},
        {"{}", false},
        {R"({"solved_seq":0,"completed":true})", false},
        {R"({"solved_seq":"one","completed":false})", false},
        {"[1]", false},
    };
    for (const auto& [body, counts] : cases) {
        EXPECT_EQ(ParseSolve(Json::Parse(body)).has_value(), counts) << body;
    }
}

TEST(CompetitionApi, NamesThePlayerByInstallationOrByToken) {
    CompetitionScene scene;
    Game game;
    game.r = "16";
    game.sol = CellList{{1, 2, 5}, {2, 2, 17}};

    scene.Await(Solve(42, 2, game));
    const HttpRequest anonymous = scene.platform.http.requests.back();
    EXPECT_TRUE(Contains(anonymous.url, "/competitions/42/games/2/solve?app=vintaro&installation_id="));
    // Only the solution cells are sent, not the `r` set above. The comparison is exact, down to
    // the spaces after the commas.
    EXPECT_EQ(anonymous.body, R"({"solution":{"sol":[[1, 2, 5], [2, 2, 17]]}})");

    scene.server.CreateAccount("bob");
    const TestLogin login = scene.server.LogIn("bob", "device");
    AuthSession::Instance().SignIn({login.accessToken, login.refreshToken}, PersistSession::No);
    EXPECT_EQ(scene.Await(GetActive()).record.value().size(), 1U);
    // ends_with proves that no installation_id follows once a token names the player.
    EXPECT_TRUE(scene.platform.http.requests.back().url.ends_with("/competitions/active?app=vintaro"));
}

}  // namespace
}  // namespace vintaro::test
