/*
 * Drives whole game clients through the tournament dialogs and checks what each player sees, from
 * invitation and play to late or failed answers. The fixture signs Ann up and opens the list
 * before each test. Other players are further drivers built on her server, so what one of them
 * does there is what the next one finds, while clipboard and launch link carry the invitation
 * between devices. Tests of timing replace the HTTP script of Ann's platform, which delays or
 * fails chosen requests and forwards the rest. After that the drivers have to run past the delay
 * before anything is expected.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "competitions/tournaments/tournament_api.h"
#include "exchange/game_record_io.h"
#include "localization/hex_localization.h"
#include "scene/text_input.h"
#include "support/game_competition.h"
#include "support/game_tournament.h"
#include "support/library_driver.h"
#include "support/scene_words.h"

namespace vintaro::test {
namespace {

using HexLocalization::Get;

// Lookups are confined to one of these roots because captions recur: "tournament.cancel", for one,
// is tapped both in the editor and in the join dialog.
constexpr std::string_view kList = "TournamentListRoot";
constexpr std::string_view kDetail = "TournamentDetailRoot";
constexpr std::string_view kEditor = "TournamentEditorRoot";
constexpr std::string_view kManual = "ManualCompetitionRoot";
constexpr std::string_view kJoin = "TournamentJoinRoot";
constexpr std::string_view kPrizes = "PrizeImageLibraryRoot";

/// The first after the server's own.
constexpr int kCupId = 2;

/// Ann, signed in, with the tournament list open.
class Tournaments : public testing::Test {
protected:
    // The driver is a member with its own initializer, so it is already playing when this body
    // signs up.
    Tournaments() {
        SignUpAs(owner, "ann");
        OpenTournamentList(owner);
    }

    /// Leaves its detail dialog open.
    void Create(std::string_view name) {
        DraftTournament(owner, name);
        TapCaption(owner, kEditor, "tournament.save");
    }

    // Gives `fate` to requests that match both method and URL part; a second call replaces the
    // first script. The lambda copies its arguments, since it is called long after they are gone.
    // The "?" that callers put at the end of a path pins it: "/tournaments?" does not match
    // "/tournaments/join", and "/tournaments/1?" does not match tournament 12.
    void Script(HttpMethod method, const std::string& part, const HttpFate& fate) {
        owner.platform.http.script = [=](const HttpRequest& request) {
            return request.method == method && Contains(request.url, part) ? fate : HttpFate::Forward();
        };
    }

    std::string Status(std::string_view dialog) const { return owner.TextOf(std::string(dialog) + "/Status"); }

    GameDriver owner = GameDriver::Playing();
};

TEST_F(Tournaments, AnInvitationIsDrawnInTheWordsOfTheInvitedPlayersLanguage) {
    Create("Family Cup");
    TapCaption(owner, kDetail, "tournament.invite_copy");
    const std::string link = owner.platform.clipboard;
    owner.Quit();

    // Shares the server, and so the tournament, but has a seed and platform of its own; hence the
    // link is handed over by hand.
    GameDriver member({.seed = 2, .server = owner.server});
    member.platform.launchLink = link;
    member.Start();
    member.PassFirstRunScreens("Français");
    member.WaitUntilShown(kJoin);
    member.RunFor(1);
    // French sets a no-break space before the colon, so an ordinary space here would not match.
    EXPECT_TRUE(member.ShowsText("Code d’invitation\u00a0: ")) << Join(member.TextsOf(kJoin), " | ");
    EXPECT_THAT(MiswordedLabels(member.Root()), testing::IsEmpty());
}

TEST_F(Tournaments, APrivateOneIsMadeJoinedByLinkPlayedAndManaged) {
    // Stores the same chain puzzle once for each kind of logic, under the kind's code as file
    // name. Those codes are the "ring", "hex" and "tet" tapped below, and one solution fits them
    // all.
    for (const GameLogicKind kind : GameLogicKindInfo::AllKinds) {
        Game game = ChainGame();
        game.SetLogic(kind);
        PutInLibrary("Vintaro/" + GameLogicKindInfo::CodeOf(kind),
                     GameRecordIo::Serialize(game, GameSaveKind::TaskOnly, {}, {}, {}));
    }
    Create("Family Cup");
    TapCaption(owner, kDetail, "tournament.add_competition");
    FillField(owner, kManual, 0, "Round one");
    // The order of these taps becomes the order of play: the member is expected to get Ring, then
    // Hex, then Tet.
    for (const char* file : {"ring", "hex", "tet"}) TapText(owner, kManual, file);
    TapCaption(owner, kManual, "tournament.manual.create");
    // A refused form stays open, so its status line is printed as the reason.
    ASSERT_FALSE(owner.IsShown(kManual)) << Status(kManual);
    TapCaption(owner, kDetail, "tournament.invite_copy");
    owner.Quit();

    {
        GameDriver member({.seed = 2, .server = owner.server});
        member.platform.launchLink = owner.platform.clipboard;
        member.Start();
        member.PassFirstRunScreens("English");
        member.WaitUntilShown(kJoin);
        member.RunFor(1);
        EXPECT_TRUE(member.ShowsText("Family Cup prize"));
        TapCaption(member, kJoin, "tournament.join.submit");
        // The member sees the same detail dialog as the owner, but without the button to manage
        // it.
        EXPECT_FALSE(member.ShowsText(Get("tournament.detail.manage")));
        TapCaption(member, kDetail, "dialog.close");

        OpenMailbox(member);
        const auto& rows = member.TextsOf("CompetitionMailboxRoot");
        StartCompetition(member, *std::ranges::find_if(rows, [](auto& text) { return Contains(text, "Family Cup"); }));
        for (const GameLogicKind kind : {GameLogicKind::Ring, GameLogicKind::Hex, GameLogicKind::Tet}) {
            EXPECT_EQ(member.Controller().PlayFieldScript().Kind(), kind);
            member.EnterCells(ChainSolution());
            ASSERT_TRUE(member.IsWon());
            // A win leads on to the next board, which has to be there before its kind is read or
            // cells are entered.
            member.WaitForBoard();
        }
        // The session ends by itself with the third win.
        EXPECT_FALSE(member.Dispatcher().Competitions().Session().IsActive());
    }
    {
        GameDriver stranger = GameDriver::Playing({.seed = 3, .server = owner.server});
        SignUpAs(stranger, "eve");
        OpenTournamentList(stranger);
        EXPECT_TRUE(stranger.ShowsText("Vintaro Daily"));
        EXPECT_FALSE(stranger.ShowsText("Family Cup"));
        // To an outsider the private tournament does not exist: reading and changing it both
        // answer 404, and the list shows only the public one.
        EXPECT_EQ(stranger.Await(TournamentApi::Get(kCupId)).result.StatusCode, 404);
        EXPECT_EQ(stranger.Await(TournamentApi::Update(kCupId, {.name = "Mine"})).result.StatusCode, 404);
    }

    owner.StartPlaying();
    LogInAs(owner, "ann");
    OpenTournamentList(owner);
    TapText(owner, kList, "Family Cup");
    // The member's finished round is counted for the owner, and the count goes when the member is
    // removed.
    EXPECT_TRUE(owner.ShowsText("1/1 completed"));
    TapCaption(owner, kDetail, "tournament.member_remove");
    EXPECT_FALSE(owner.ShowsText("1/1 completed"));
}

TEST_F(Tournaments, ItsOwnerIsAskedBeforeADeactivationThatTellsAMemberOnTheirPuzzleOfTheCancellation) {
    PutInLibrary("Vintaro/hex", GameRecordIo::Serialize(ChainGame(), GameSaveKind::TaskOnly, {}, {}, {}));
    Create("Family Cup");
    TapCaption(owner, kDetail, "tournament.add_competition");
    FillField(owner, kManual, 0, "Round one");
    TapText(owner, kManual, "hex");
    TapCaption(owner, kManual, "tournament.manual.create");
    TapCaption(owner, kDetail, "tournament.invite_copy");
    TapCaption(owner, kDetail, "tournament.deactivate");
    EXPECT_EQ(owner.TextOf("DeactivateQuestion/ConfirmText"),
              HexLocalization::Format("tournament.confirm_deactivate", {{"name", "Family Cup"}}));
    // Declining must leave the tournament active, which shows in the button to deactivate it still
    // being offered.
    owner.Tap("DeactivateQuestion/No");
    owner.RunFor(0.5);
    EXPECT_TRUE(owner.ShowsText(Get("tournament.deactivate")));
    owner.Quit();

    GameDriver member({.seed = 2, .server = owner.server});
    member.platform.launchLink = owner.platform.clipboard;
    member.Start();
    member.PassFirstRunScreens("English");
    member.WaitUntilShown(kJoin);
    member.RunFor(1);
    TapCaption(member, kJoin, "tournament.join.submit");
    TapCaption(member, kDetail, "dialog.close");
    OpenMailbox(member);
    StartCompetition(member, "Round one");

    // Ann's own client has quit, so the tournament is ended by a direct request under a second
    // login, while the member is in the middle of the round.
    const TestLogin ann = owner.server->LogIn("ann", "ann's other device");
    ASSERT_TRUE(owner.server->Send("DELETE", "/tournaments/" + std::to_string(kCupId), {}, ann.accessToken).Ok());
    // Opening the mailbox and running for a second is enough for the member to be told. Confirming
    // the notice then ends the session, and the round is no longer listed.
    OpenMailbox(member);
    member.RunFor(1);
    EXPECT_EQ(member.TextOf("CompetitionRefusal/ConfirmText"), Get("server.competition_cancelled"));
    member.Tap("CompetitionRefusal/Ok");
    EXPECT_FALSE(member.Dispatcher().Competitions().Session().IsActive());
    EXPECT_FALSE(member.ShowsText("Round one"));
}

TEST_F(Tournaments, TheEditorNamesWhatIsMissingUntilItIsSetAndKeepsWhatWasRefused) {
    TapCaption(owner, kList, "tournament.list.new");
    // Taps save and returns the message the editor then shows, so each expectation below covers
    // one attempt.
    const auto save = [&] {
        TapCaption(owner, kEditor, "tournament.save");
        return Status(kEditor);
    };
    // A name of blanks counts as missing.
    FillField(owner, kEditor, 0, "   ");
    EXPECT_EQ(save(), Get("tournament.editor.name_required"));
    // Filling another field leaves the message standing; it goes once the field it names is
    // filled. The checks run in turn: name, prize name, prize picture.
    FillField(owner, kEditor, 1, "Every week");
    EXPECT_EQ(Status(kEditor), Get("tournament.editor.name_required"));
    FillField(owner, kEditor, 0, "Weekly");
    EXPECT_EQ(Status(kEditor), "");
    EXPECT_EQ(save(), Get("tournament.editor.prize_name_required"));
    FillField(owner, kEditor, 2, "Star");
    EXPECT_EQ(Status(kEditor), "");
    EXPECT_EQ(save(), Get("tournament.editor.prize_required"));

    TapCaption(owner, kEditor, "tournament.editor.prize_choose");
    owner.Tap("PrizeImageLibraryRoot/ListRow");
    EXPECT_EQ(Status(kEditor), "");
    Script(HttpMethod::Post, "/tournaments?", HttpFate::Fail());
    EXPECT_EQ(save(), Get("tournament.error.network"));
    // Without a script requests go through again. Nothing is typed anew before the second save, so
    // its success shows that the failed one kept the form's contents.
    owner.platform.http.script = nullptr;
    save();
    EXPECT_TRUE(owner.ShowsText("Puzzles: 3 · Level 3"));

    // The order matters, as a button may be offered only in the state the step before has brought
    // about: activation, for instance, follows the confirmed deactivation.
    TapCaption(owner, kDetail, "tournament.cancel_current");
    TapCaption(owner, kDetail, "tournament.unhide");
    TapCaption(owner, kDetail, "tournament.deactivate");
    owner.Tap("DeactivateQuestion/Yes");
    owner.RunFor(0.5);
    TapCaption(owner, kDetail, "tournament.activate");
    TapCaption(owner, kDetail, "tournament.edit");
    // Markup in a name has to come back as the characters typed.
    FillField(owner, kEditor, 0, "<size=900>Renamed");
    save();
    EXPECT_EQ(owner.TextOf("TournamentDetailRoot/Title"), "<size=900>Renamed");
}

// The form is written anew in another language, which another device of the player's may choose while they type.
TEST_F(Tournaments, TheEditorKeepsTheCaretAndSelectionOfAFieldThatIsWrittenAnew) {
    TapCaption(owner, kList, "tournament.list.new");
    const auto name = [&] { return owner.Find(kEditor).GetAllInChildren<TextInput>().at(0)->Text(); };
    // The caret stands after "Cu" when the language changes. Were it moved to the start, typing
    // "p" would give "pCu" instead of "Cup".
    FillField(owner, kEditor, 0, "Cu");
    owner.Dispatcher().ApplyLanguage("de", PersistSettings::No);
    owner.Step();
    owner.Type("p");
    EXPECT_EQ(name(), "Cup");

    // With all of "Cup" still selected, typing replaces it; a lost selection would leave "Bowl"
    // added to the old name.
    owner.PressKey(Key::SelectAll);
    owner.Dispatcher().ApplyLanguage("en", PersistSettings::No);
    owner.Step();
    owner.Type("Bowl");
    EXPECT_EQ(name(), "Bowl");
}

TEST_F(Tournaments, AnOwnPictureIsRenamedAndLendsItsNameToThePrize) {
    // The picture is uploaded with a blank name, so "Golden goose" can only come from the
    // renaming.
    ASSERT_TRUE(owner.Await(TournamentApi::UploadPrizeImage(" ", EncodePng(Bitmap({4, 4})))).record);
    TapCaption(owner, kList, "tournament.list.new");
    TapCaption(owner, kEditor, "tournament.editor.prize_choose");
    TapCaption(owner, kPrizes, "tournament.image.rename");
    FillField(owner, kPrizes, 0, "Golden goose");
    TapCaption(owner, kPrizes, "tournament.image.save_name");
    TapText(owner, kPrizes, "Golden goose");
    // The name appears twice because choosing the picture also fills the prize name, which was
    // still empty.
    EXPECT_EQ(std::ranges::count(owner.TextsOf(kEditor), "Golden goose"), 2);
}

TEST_F(Tournaments, TheBarsReturnOnlyWithTheLastDialog) {
    // Leaves the dialogs opened by the fixture, then opens the list directly, so that exactly two
    // lie on top of each other: the list and the detail.
    owner.PressKey(Key::Escape);
    owner.PressKey(Key::Escape);
    owner.Dispatcher().Competitions().OpenTournamentList();
    owner.RunFor(1);
    TapText(owner, kList, "Vintaro Daily");
    owner.PressKey(Key::Escape);
    EXPECT_FALSE(owner.IsShown("TargetInfoBar") || owner.IsShown("AwardsBar"));
    owner.PressKey(Key::Escape);
    EXPECT_TRUE(owner.IsShown("TargetInfoBar") && owner.IsShown("AwardsBar"));
}

TEST_F(Tournaments, ALateDetailDoesNotReplaceAnotherTournament) {
    Create("Family Cup");
    TapCaption(owner, kDetail, "dialog.close");
    // The answer for tournament 1 comes after five seconds, when its dialog is closed and the
    // Family Cup is open. Running for six lets it arrive, and the title must not change.
    Script(HttpMethod::Get, "/tournaments/1?", HttpFate::Forward().After(5));
    TapText(owner, kList, "Vintaro Daily");
    TapCaption(owner, kDetail, "dialog.close");
    TapText(owner, kList, "Family Cup");
    owner.RunFor(6);
    EXPECT_EQ(owner.TextOf("TournamentDetailRoot/Title"), "Family Cup");
}

TEST_F(Tournaments, ALateSaveRefreshesTheListAndLeavesANewFormOpen) {
    Script(HttpMethod::Post, "/tournaments?", HttpFate::Forward().After(5));
    Create("Family Cup");
    // Saves a second time while the first request is still under way. The single row at the end
    // shows that this made no second tournament.
    TapCaption(owner, kEditor, "tournament.save");
    TapCaption(owner, kEditor, "tournament.cancel");
    TapCaption(owner, kList, "tournament.list.new");
    owner.RunFor(6);
    EXPECT_TRUE(owner.IsShown(kEditor));
    EXPECT_FALSE(owner.IsShown(kDetail));
    EXPECT_EQ(std::ranges::count(owner.TextsOf(kList), "Family Cup"), 1);
}

TEST_F(Tournaments, AJoinRetriesOnlyWhileItsOwnOpeningLasts) {
    const auto joins = [&] { return owner.platform.http.CountRequests("/tournaments/join"); };
    TapCaption(owner, kList, "tournament.list.join");
    FillField(owner, kJoin, 0, "ab-12");
    TapCaption(owner, kJoin, "tournament.join.submit");
    EXPECT_EQ(Status(kJoin), Get("tournament.join.not_found"));
    FillField(owner, kJoin, 0, "ab-13");
    EXPECT_EQ(Status(kJoin), "");

    // One join has been sent already, for the unknown code. The next goes out at once and fails
    // after two seconds, and its retry is sent before the third second ends, which makes three.
    // Closing the dialog must stop the series, and opening it again must not resume it.
    Script(HttpMethod::Post, "/tournaments/join", HttpFate::Fail().After(2));
    TapCaption(owner, kJoin, "tournament.join.submit");
    owner.RunFor(3);
    EXPECT_EQ(joins(), 3);
    TapCaption(owner, kJoin, "tournament.cancel");
    TapCaption(owner, kList, "tournament.list.join");
    owner.RunFor(10);
    EXPECT_EQ(joins(), 3);
}

}  // namespace
}  // namespace vintaro::test
