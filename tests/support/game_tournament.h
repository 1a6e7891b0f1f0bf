// Working the tournament dialogs through the whole game. Their controls are found by caption, as a player finds them.
#pragma once

#include <string>
#include <string_view>

#include "support/game_driver.h"

namespace vintaro::test {

/// Creates the account and logs in on the account screen.
void SignUpAs(GameDriver& game, const std::string& username);
void LogInAs(GameDriver& game, const std::string& username);
/// By way of the mailbox.
void OpenTournamentList(GameDriver& game);

/// Taps what shows this text, or the text of this key, in the dialog of that name, and lets the server answer.
void TapText(GameDriver& game, std::string_view dialog, std::string_view text);
void TapCaption(GameDriver& game, std::string_view dialog, std::string_view key);
/// Types into the dialog's text field of that number, counted from 0.
void FillField(GameDriver& game, std::string_view dialog, size_t number, std::string_view text);

/// From the open list: a new private tournament with hand-picked games, filled in but not saved.
void DraftTournament(GameDriver& game, std::string_view name);

}  // namespace vintaro::test
