// A server's answer through every reader of competitions, tournaments and collectibles. What they give is worded for
// the screens, and a task is placed on a board.
#include "base/json.h"
#include "competitions/awards/awards_display_list.h"
#include "competitions/mailbox/mailbox_format.h"
#include "competitions/tournaments/tournament_form.h"
#include "competitions/tournaments/tournament_format.h"
#include "fuzz_support.h"
#include "support/board_table.h"

namespace vintaro::test {
namespace {

// Plays a little of the task as a player would: sets up the board, fills up to two cells, saves,
// and builds the body that would send the solution. An answer without a game or a task ends here.
void UseTask(const std::optional<CompetitionApi::CompetitionGameTask>& game) {
    if (!game || !game->task) return;
    BoardTable table(*game->task);
    for (const CellIndex cell : {CellIndex{4, 4}, CellIndex{4, 5}}) {
        // The task comes from the input, so a cell may hold no object, or text already; only an
        // empty one gets the digit.
        if (table.field.GetObj(cell) != nullptr && table.TextAt(cell).empty()) table.Enter(cell, "7");
    }
    table.Save();
    Require(Json::TryParse(CompetitionApi::BuildSolveBody(table.logic.CurrentGame())).has_value(), "a body is JSON");
}

// Every parser gets the same answer, whatever the others made of it. One that finds nothing it can
// read gives no value, and its part is skipped. The worded texts are dropped, as only the making
// of them is under test.
void UseCompetitions(const Json& answer) {
    if (const auto active = CompetitionApi::ParseActiveList(answer)) {
        for (const auto& item : MailboxFormat::OrderNewestFirst(*active)) {
            MailboxFormat::FormatTitleLine(item);
            MailboxFormat::FormatDetailLine(item, Now::Utc());
            MailboxFormat::GetRowBackgroundColor(item);
            MailboxFormat::PrizeImageUrl(item);
        }
    }
    if (const auto start = CompetitionApi::ParseStart(answer)) UseTask(start->game);
    if (const auto solve = CompetitionApi::ParseSolve(answer)) UseTask(solve->next_game);
    if (const auto earned = CollectibleApi::ParseList(answer)) {
        AwardsDisplayList::SplitByTournament(AwardsDisplayList::Build(*earned, 1, Now::Utc()));
    }
}

// Words one tournament for the screens, then opens it in a form as if to edit it. The draft must
// still give valid JSON after the form has settled it, whatever values the answer held.
void UseTournament(const TournamentApi::Tournament& tournament) {
    TournamentFormat::SummaryLine(tournament);
    TournamentFormat::GenerationSummary(tournament);
    TournamentFormat::HiddenUntilLabel(tournament.hidden_until);
    TournamentFormat::EndsLabel(tournament.current_competition_ends_at);
    TournamentFormat::InviteUrl(tournament.invite_code);

    TournamentForm form(tournament);
    form.SettleRepresentation();
    form.Problems();
    Require(Json::TryParse(form.draft.ToJson()).has_value(), "a draft is JSON");
}

void UseTournaments(const Json& answer) {
    if (const auto list = TournamentApi::ParseList(answer)) {
        for (const auto& tournament : *list) UseTournament(tournament);
    }
    if (const auto images = TournamentApi::ParsePrizeImages(answer)) {
        // Each image gets a new form, so no choice builds on the one before.
        for (const auto& image : *images) TournamentForm().ChoosePrize(image);
    }
    const auto detail = TournamentApi::ParseDetail(answer);
    // Ends only the part for details; the list and the prize images have been used by now.
    if (!detail) return;
    if (detail->tournament) UseTournament(*detail->tournament);
    // Called even when the detail has no tournament, since the two are read independently.
    detail->RunningCompetition();
    for (const auto& item : detail->history) TournamentFormat::HistoryLine(item);
    if (!detail->members) return;
    for (const auto& member : *detail->members) {
        // Every member is worded against the length of the history: with three items in it, each
        // line gets 3, and with none it gets 0.
        TournamentFormat::MemberLine(member, static_cast<int>(detail->history.size()));
    }
}

}  // namespace
}  // namespace vintaro::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vintaro;
    // Nothing here changes the runtime, and reading the dictionary anew would take most of each run.
    static const DeviceRuntime runtime(test::FreshPlatform());
    // Text that is not JSON becomes a default Json instead of ending the run, so the parsers meet
    // that value too.
    const Json answer = Json::TryParse(test::AsText(data, size)).value_or(Json());
    test::UseCompetitions(answer);
    test::UseTournaments(answer);
    return 0;
}
