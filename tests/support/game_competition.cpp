/*
 * Opens the mailbox, starts a competition from its row and wins its tasks by real input. WinTask
 * enters cells into the game on the board, so the task it names must be the one being played.
 */
#include "support/game_competition.h"

#include <string>

#include "base/text.h"
#include "scene/button.h"

namespace vintaro::test {

void OpenMailbox(GameDriver& game) {
    game.TapUpperMenu("MailboxButton");
    game.WaitUntilShown("CompetitionMailboxRoot");
    game.Step();
}

int StartCompetition(GameDriver& game, std::string_view title) {
    SceneObject& row = game.FindText(title).GetInParents<Button>()->Object();
    // The id is the part of the row's name after the last underscore: a name ending in "_12" gives
    // 12.
    const int id = ParseInt(Split(row.Name(), "_").back()).value();
    game.Tap(row);
    const CompetitionSessionController& session = game.Dispatcher().Competitions().Session();
    if (!game.RunUntil([&] { return session.IsActive(); })) throw DriverError("The competition did not start");
    game.WaitForBoard();
    return id;
}

void WinTask(GameDriver& game, int competitionId, int seq) {
    const Json solution = game.server->SolutionOf(competitionId, seq);
    game.EnterCells(Game::ParseTriplesList(solution, game.Logic().CurrentGame().Representation()));
    if (!game.IsWon()) throw DriverError("The server's solution did not win the task");
}

}  // namespace vintaro::test
