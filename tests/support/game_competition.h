// Playing competitions through the whole game.
#pragma once

#include <string_view>

#include "support/game_driver.h"

namespace vintaro::test {

/// Taps the upper menu's button and waits for the mailbox.
void OpenMailbox(GameDriver& game);
/// Taps the row with this title in the open mailbox, waits for its task, and gives the competition's id.
int StartCompetition(GameDriver& game, std::string_view title);
/// Enters the server's own solution of a generated task.
void WinTask(GameDriver& game, int competitionId, int seq);

}  // namespace vintaro::test
