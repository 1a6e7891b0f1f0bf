/*
 * Walks through the tournament dialogs in one long run and takes a picture at each stop. Each step
 * starts from the dialog that the step before left open, so none can be moved or dropped alone.
 * The tournament made on the way supplies the detail pages, and its own invitation is opened at
 * the end.
 */
#include <gtest/gtest.h>

#include "exchange/game_record_io.h"
#include "screens/screens_language.h"
#include "support/game_tournament.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

TEST(TournamentScreens, EveryDialog) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    SignUpAs(game, "ann");
    // These tasks have to be in the library before the competition dialog opens, where "Tricky" is
    // picked by its text.
    for (const char* path : {"Vintaro/Easy/Warm-up", "Vintaro/Tricky", "Vintaro/For Grandma"}) {
        PutInLibrary(path, GameRecordIo::Serialize(ChainGame(), GameSaveKind::TaskOnly, {}, {}, {}));
    }
    OpenTournamentList(game);

    TapCaption(game, "TournamentListRoot", "tournament.list.new");
    // Nothing has been filled in yet, so the picture shows how the editor answers an attempt to
    // save that.
    TapCaption(game, "TournamentEditorRoot", "tournament.save");
    game.Shoot("tournament-editor");
    game.Wheel("TournamentEditorRootScroll", -100);
    game.RunFor(1);
    game.Shoot("tournament-editor-end");
    TapCaption(game, "TournamentEditorRoot", "tournament.editor.prize_choose");
    game.Shoot("tournament-prizes");
    // The first Escape leaves the choice of prizes and the second the editor, which leads back to
    // the list.
    game.PressKey(Key::Escape);
    game.PressKey(Key::Escape);

    DraftTournament(game, "Family Cup");
    game.Shoot("tournament-editor-manual");
    TapCaption(game, "TournamentEditorRoot", "tournament.save");
    TapCaption(game, "TournamentDetailRoot", "tournament.add_competition");
    FillField(game, "ManualCompetitionRoot", 0, "Round one");
    TapText(game, "ManualCompetitionRoot", "Tricky");
    game.Shoot("tournament-manual");
    TapCaption(game, "ManualCompetitionRoot", "tournament.manual.create");
    // The copied invitation stays on the clipboard until the end of the test, where it is opened
    // as a link.
    TapCaption(game, "TournamentDetailRoot", "tournament.invite_copy");
    game.Shoot("tournament-detail");
    game.Wheel("TournamentDetailRootScroll", -100);
    game.Shoot("tournament-detail-end");
    TapCaption(game, "TournamentDetailRoot", "tournament.invite_qr");
    game.Shoot("tournament-qr");
    game.PressKey(Key::Escape);
    TapCaption(game, "TournamentDetailRoot", "tournament.cancel_current");
    game.Wheel("TournamentDetailRootScroll", -100);
    game.Shoot("tournament-detail-skipped");
    TapCaption(game, "TournamentDetailRoot", "tournament.deactivate");
    game.Shoot("tournament-deactivate-question");
    // With No the tournament stays active, and the pictures of the list and of the invitation
    // build on that.
    game.Tap("DeactivateQuestion/No");
    game.PressKey(Key::Escape);
    game.Shoot("tournament-list");

    TapCaption(game, "TournamentListRoot", "tournament.list.join");
    game.Shoot("tournament-join");
    game.platform.OpenLink(game.platform.clipboard);
    game.RunFor(1);
    game.Shoot("tournament-invitation");
}

}  // namespace
}  // namespace vintaro::test
