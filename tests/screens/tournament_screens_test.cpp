#include <gtest/gtest.h>

#include "exchange/game_record_io.h"
#include "screens/screens_language.h"
#include "support/game_tournament.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

void Shoot(GameDriver& game, const std::string& name) {
    game.Shoot("tournament-" + name);
    EXPECT_EQ(game.OverflowingLabels(), std::vector<std::string>()) << name;
}

TEST(TournamentScreens, EveryDialog) {
    GameDriver game = GameDriver::Playing(InScreensLanguage());
    SignUpAs(game, "ann");
    for (const char* path : {"Vintaro/Easy/Warm-up", "Vintaro/Tricky", "Vintaro/For Grandma"}) {
        PutInLibrary(path, GameRecordIo::Serialize(ChainGame(), GameSaveKind::TaskOnly, {}, {}, {}));
    }
    OpenTournamentList(game);

    TapCaption(game, "TournamentListRoot", "tournament.list.new");
    TapCaption(game, "TournamentEditorRoot", "tournament.save");
    Shoot(game, "editor");
    game.Wheel("TournamentEditorRootScroll", -100);
    game.RunFor(1);
    Shoot(game, "editor-end");
    TapCaption(game, "TournamentEditorRoot", "tournament.editor.prize_choose");
    Shoot(game, "prizes");
    game.PressKey(Key::Escape);
    game.PressKey(Key::Escape);

    DraftTournament(game, "Family Cup");
    Shoot(game, "editor-manual");
    TapCaption(game, "TournamentEditorRoot", "tournament.save");
    TapCaption(game, "TournamentDetailRoot", "tournament.add_competition");
    FillField(game, "ManualCompetitionRoot", 0, "Round one");
    TapText(game, "ManualCompetitionRoot", "Tricky");
    Shoot(game, "manual");
    TapCaption(game, "ManualCompetitionRoot", "tournament.manual.create");
    TapCaption(game, "TournamentDetailRoot", "tournament.invite_copy");
    Shoot(game, "detail");
    TapCaption(game, "TournamentDetailRoot", "tournament.invite_qr");
    Shoot(game, "qr");
    game.PressKey(Key::Escape);
    game.PressKey(Key::Escape);
    Shoot(game, "list");

    TapCaption(game, "TournamentListRoot", "tournament.list.join");
    Shoot(game, "join");
    game.platform.OpenLink(game.platform.clipboard);
    game.RunFor(1);
    Shoot(game, "invitation");
}

}  // namespace
}  // namespace vintaro::test
