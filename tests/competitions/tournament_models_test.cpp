/*
 * Checks the tournament code below the user interface: reading server records, writing request
 * bodies, wording summaries and errors, and picking saved games. Records pass from JSON through
 * the parser into a draft, which the form adjusts and ToJson writes back. The parser forgives
 * wrong field types but insists on an id. Tests that depend on the time or on stored files hold a
 * TestRuntime for their whole length.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "competitions/tournaments/saved_game_selection.h"
#include "competitions/tournaments/tournament_api.h"
#include "competitions/tournaments/tournament_form.h"
#include "competitions/tournaments/tournament_format.h"
#include "exchange/game_record_io.h"
#include "localization/hex_localization.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

using namespace TournamentApi;

/// As the server gives it, which is always with its id.
Tournament Read(std::string_view json) {
    // The id is set here so that the cases can leave it out; without one the parser returns
    // nothing and value() would throw.
    Json record = Json::Parse(json);
    record.Set("id", 1);
    return ParseTournament(record).value();
}

TEST(TournamentApi, ATaskNamesItsKindLastAndOnlyWhenItIsNotHexagonal) {
    const std::vector games{Game::FromJson(R"({"t":[[12]],"s":[[0,0,5],[1,0,7]],"msg":"private"})"),
                            Game::FromJson(R"({"t":[[1,2,3]],"s":[],"gl":"ring","n":"Z7"})")};
    // A duration of 0 is raised to 1 hour, and the private message is not sent. The single-number
    // target [12] gets tm 2 although its source names none. The kind is written for ring alone,
    // after n.
    EXPECT_EQ(BuildManualCompetitionBody("", 0, games),
              R"({"title":"","duration_hours":1,"tasks":[{"t":[[12]],"s":[[0,0,5],[1,0,7]],"tm":2},)"
              R"({"t":[[1,2,3]],"s":[],"n":"Z7","gl":"ring"}]})");
}

TEST(TournamentApi, ATournamentWithoutItsIdIsNone) {
    // An id of the wrong type counts the same as a missing or zero one, and so does a record that
    // is no object.
    for (const std::string_view json : {"{}", R"({"id":0,"name":"Cup"})", R"({"id":[7],"name":"Cup"})", "[]"}) {
        EXPECT_FALSE(ParseTournament(Json::Parse(json)).has_value()) << json;
    }
}

TEST(TournamentApi, ReadsLenientlyAndSendsOnlyWhatIsSet) {
    EXPECT_EQ(Read(R"({"gen_level":"high"})").gen_level, 0);
    // A null gen_level stays unset and its key is left out, whereas the unreadable "high" above
    // becomes 0. The given 9 is kept, and gen_task_count is filled in as 3.
    EXPECT_EQ(Draft::From(Read(R"({"name":"Cup","gen_level":null,"gen_max_target":9})")).ToJson(),
              R"({"name":"Cup","description":"","visibility":"","generation_mode":"","period_kind":"","prize_name":"",)"
              R"("gen_number_set":"","gen_representation":"","gen_logic":"","gen_targeting_mode":0,)"
              R"("gen_max_target":9,"gen_task_count":3})");
    EXPECT_EQ(Draft{.active = true}.ToJson(), R"({"active":true})");

    const Detail detail =
        ParseDetail(Json::Parse(R"({"members":[5,{"completed_competition_ids":[1,"2","x",null]}]})")).value();
    // The member 5 is no object and is skipped, so the second entry lands at index 0. Among the
    // ids "2" is read as a number, "x" becomes 0 and null is dropped.
    EXPECT_EQ(detail.members.value().at(0).completed_competition_ids, (std::vector{1, 2, 0}));
    EXPECT_FALSE(ParseDetail(Json::Object())->members);
}

TEST(TournamentFormat, SummarisesOwnerPeriodAndState) {
    const TestRuntime runtime;
    // The runtime's clock lies between 11:59 and 12:01, so the first tournament is no longer
    // hidden and the second still is. The third is hidden until 2031, yet its line says Private
    // and Inactive without Hidden.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"active":true,"generation_mode":"manual","hidden_until":"2030-01-15T11:59:00Z"})",
         "Official · Hand-picked"},
        {R"({"active":true,"generation_mode":"manual","owner_name":"Bo","hidden_until":"2030-01-15T12:01:00Z"})",
         "By Bo · Hand-picked · Hidden"},
        {R"({"is_owner":true,"generation_mode":"manual","visibility":"private","hidden_until":"2031-01-01"})",
         "Yours · Hand-picked · Private · Inactive"},
    };
    for (const auto& [json, line] : cases) EXPECT_EQ(TournamentFormat::SummaryLine(Read(json)), line);
}

TEST(TournamentFormat, TheStatusOfARefusalCountsBeforeItsDetail) {
    const std::pair<int, const char*> cases[] = {{0, "tournament.error.network"},
                                                 {401, "tournament.error.login_required"},
                                                 {409, "tournament.error.prize_name_taken"}};
    for (const auto& [status, key] : cases) {
        // The detail is the same in each case and fits just the 409, so a text chosen by detail
        // first would fail the other two.
        EXPECT_EQ(TournamentFormat::ApiErrorText({.StatusCode = status, .ErrorDetail = "prize name already used"}),
                  HexLocalization::Get(key));
    }
}

TEST(TournamentForm, KeepsItsFieldsConsistent) {
    TournamentForm form(Read(R"({"generation_mode":"manual","period_kind":"once","gen_representation":"16c2"})"));
    // Generated tournaments cannot keep the period "once" that the manual one had, so leaving
    // manual mode moves it to weekly.
    form.SetManual(false);
    EXPECT_EQ(form.draft.period_kind, "weekly");
    EXPECT_GT(form.SettleRepresentation(), 0);
    form.draft.gen_number_set = "Z7";
    // SettleRepresentation returns an index and also writes the draft: with the number set Z7 the
    // former 16c2 no longer fits and is replaced by "10" at index 0.
    EXPECT_EQ(form.SettleRepresentation(), 0);
    EXPECT_EQ(form.draft.gen_representation, "10");
}

TEST(SavedGameSelection, ExpandsListsInTheOrderChosenAndStopsAtItsLimit) {
    const TestRuntime runtime;
    PutInLibrary("Vintaro/F/list", GameRecordIo::SerializeList(ChainList({1, 2}), {}));
    PutInLibrary("Vintaro/game", GameRecordIo::Serialize(ChainGame(9), GameSaveKind::TaskOnly, {}, {}, {}));
    SavedGameSelection selection;
    selection.Reset();
    EXPECT_EQ(selection.Files().at(0).Label, "F/list");
    EXPECT_FALSE(selection.ReadGames());

    for (const char* path : {"Vintaro/gone", "Vintaro/game", "Vintaro/F/list"}) selection.Toggle(path);
    EXPECT_EQ(selection.ReadGames().Error(), "“Vintaro/gone” is not a game.");
    selection.Toggle("Vintaro/gone");
    // Taking out the first choice closes the gap, so the list moves up from 3 to 2.
    EXPECT_EQ(selection.NumberOf("Vintaro/F/list"), 2);
    const auto games = selection.ReadGames();
    // One single game and a list of two make three. The assertion ends the test here on a wrong
    // size, before front() is used.
    ASSERT_EQ(games->size(), 3);
    EXPECT_EQ(games->front().s, ChainGame(9).s);

    while (selection.Toggle(std::to_string(selection.ChosenCount()))) continue;
    // The loop uses the current count as the next path, so each name is new and adds a choice
    // instead of removing one. It ends when Toggle refuses at 20.
    EXPECT_EQ(selection.ChosenCount(), 20);
}

}  // namespace
}  // namespace vintaro::test
