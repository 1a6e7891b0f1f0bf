/*
 * Works the tournament dialogs by finding labels and text fields inside a named dialog and tapping
 * or filling them. After a tap on a text, and after logging in, test time runs on briefly so that
 * the server's answer can arrive before the next step. The list is reached through the mailbox and
 * must be open before DraftTournament.
 */
#include "support/game_tournament.h"

#include "localization/hex_localization.h"
#include "scene/label.h"
#include "scene/text_input.h"
#include "server/auth_session.h"
#include "support/game_competition.h"

namespace vintaro::test {
namespace {

constexpr double kSecondsForAnswers = 0.5;

}  // namespace

void SignUpAs(GameDriver& game, const std::string& username) {
    game.server->CreateAccount(username);
    LogInAs(game, username);
}

// Leaves the toggle for staying logged in as it is, and does not wait for a board.
void LogInAs(GameDriver& game, const std::string& username) {
    game.Dispatcher().ShowScreen(Screen::Account);
    game.Enter("auth_field_login", username);
    game.Enter("auth_field_password", TestServer::kPassword);
    game.Tap("LoginForm/auth_login");
    game.RunFor(kSecondsForAnswers);
    if (!AuthSession::Instance().IsLoggedIn()) throw DriverError("The login failed");
    game.Dispatcher().ShowScreen(Screen::Play);
}

void OpenTournamentList(GameDriver& game) {
    OpenMailbox(game);
    game.Tap("OpenTournaments");
    game.RunFor(kSecondsForAnswers);
}

void TapText(GameDriver& game, std::string_view dialog, std::string_view text) {
    for (const Label* label : game.Find(dialog).GetAllInChildren<Label>()) {
        // The whole text must match, and labels that are not live are passed over. The search ends
        // with the first tap, as the tap may change the dialog whose labels are being walked.
        if (!label->IsLive() || label->Text() != text) continue;
        game.Tap(*label);
        game.RunFor(kSecondsForAnswers);
        return;
    }
    throw DriverError(std::string(dialog) + " does not show \"" + std::string(text) + "\"");
}

void TapCaption(GameDriver& game, std::string_view dialog, std::string_view key) {
    TapText(game, dialog, HexLocalization::Get(key));
}

void FillField(GameDriver& game, std::string_view dialog, size_t number, std::string_view text) {
    // A number past the last field throws out of `at`.
    game.Enter(*game.Find(dialog).GetAllInChildren<TextInput>().at(number), text);
}

void DraftTournament(GameDriver& game, std::string_view name) {
    constexpr std::string_view kEditor = "TournamentEditorRoot";
    TapCaption(game, "TournamentListRoot", "tournament.list.new");
    FillField(game, kEditor, 0, name);
    // A tournament named "Cup" gets "Cup prize" here.
    FillField(game, kEditor, 2, std::string(name) + " prize");
    TapCaption(game, kEditor, "tournament.visibility.private");
    TapCaption(game, kEditor, "tournament.mode.manual");
    TapCaption(game, kEditor, "tournament.editor.prize_choose");
    game.Tap("PrizeImageLibraryRoot/ListRow");
}

}  // namespace vintaro::test
