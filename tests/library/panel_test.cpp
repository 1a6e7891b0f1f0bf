/*
 * Works the library panel as a player would, with taps, keys and drags on named objects, and then
 * checks the message shown, the library's entries and what was loaded. Dragging the board's zone
 * onto a folder saves, dragging a row onto the board loads, and dragging a row onto another moves
 * or unites entries. A drop may open a form, which DropAndAccept confirms and DropAndName fills in
 * first. Entries are put into the library before the panel opens, since opening builds the rows
 * from them.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/files.h"
#include "exchange/game_record_io.h"
#include "library/operations/library_storage.h"
#include "library/panel/user_games_tree_panel_controller.h"
#include "settings/user_conf.h"
#include "support/library_driver.h"
#include "ui/input/tarvo_dialog_input_hub.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro::test {
namespace {

using HexLocalization::Format;
using HexLocalization::Get;
using LibraryStorage::TextAt;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Rows are found as TreeRow_ plus the entry's name, and menu items by their text key with an
// underscore for the dot, such as panel_rename for "panel.rename".
class Panel : public testing::Test {
protected:
    /// Games a and b, and the folder box with a list of two.
    void OpenFilled() {
        PutInLibrary("Vintaro/a", ChainGame(1).ToJson());
        PutInLibrary("Vintaro/b", ChainGame(2).ToJson());
        PutInLibrary("Vintaro/box/pair", ChainList({5, 6}).ToJson());
        ui.Open();
    }

    void OpenWithGames(int count) {
        // Three digits keep the order of the names equal to the order of the numbers: g005 comes
        // before g010. Entries that are already in the library stay there.
        for (int i = 0; i < count; ++i) PutInLibrary(fmt::format("Vintaro/g{:03}", i), ChainGame(i).ToJson());
        ui.Open();
    }

    void Choose(const Target& row, const Target& item) {
        ui.Tap(row);
        ui.Tap(item);
    }

    // Return accepts the form, so this also carries out the action that the name was asked for.
    void Name(std::string_view name) {
        ui.Enter("NameField", name);
        ui.PressKey(Key::Return);
    }

    bool IsOn(const Target& row) const { return ui.Get<Toggle>(row).IsOn(); }
    bool IsEnabled(const Target& row) const { return ui.Get<Toggle>(row).IsInteractable(); }
    Color FillOf(const Target& object) const { return ui.Get<Image>(object).GetColor(); }

    LibraryDriver ui;
};

TEST_F(Panel, SavesTheBoardAndAsksBeforeReplacingAFile) {
    ui.host.logic.ApplyStateCellsToPlayField({{4, 4, 7}});
    ui.Open();
    ui.Drop("FieldZone", "TreeRow_Vintaro");
    // The suggested name is the date and time of the test's clock.
    EXPECT_EQ(ui.TextOf("NameField"), "20300115_120000");
    ui.Enter("MsgField", " Try this ");
    ui.Tap("SaveKindState");
    Name(" mine ");

    // The blanks around name and message are gone, and the message has also been taken over by the
    // game on the board.
    const Game saved = *GameRecordIo::TryDeserialize(UserConf::Instance().LoadUserGames().Load("Vintaro/mine").value());
    EXPECT_EQ(saved.st, (CellList{{4, 4, 7}}));
    EXPECT_EQ(saved.msg, "Try this");
    EXPECT_EQ(ui.host.logic.CurrentGame().msg, "Try this");

    // Only the first save wrote cells, so "st" tells which version the file holds. The check at
    // the start of the second round proves that No kept the old file; the one after the loop
    // proves that Yes replaced it.
    for (const char* answer : {"No", "Yes"}) {
        EXPECT_THAT(TextAt("Vintaro/mine"), HasSubstr(R"("st")"));
        ui.Drop("FieldZone", "TreeRow_Vintaro");
        ui.Tap("SaveKindTask");
        Name("mine");
        ui.Tap(answer);
    }
    EXPECT_THAT(TextAt("Vintaro/mine"), testing::Not(HasSubstr(R"("st")")));
}

TEST_F(Panel, SaysWhyItDoesNotSave) {
    OpenFilled();
    const auto before = LibraryFiles();
    const std::pair<std::string, std::string> nameAndMessage[] = {
        {" ", Get("msg.type_game_name")},
        {"a/b", Get("msg.names_no_slash")},
        {"box", Format("msg.folder_name_exists", {{"name", "box"}})},
    };
    // The form refuses the name and stays, with what was typed.
    for (const auto& [name, message] : nameAndMessage) {
        ui.DropAndName("FieldZone", "TreeRow_Vintaro", name);
        EXPECT_EQ(ui.TextOf("ContextBox/Refusal"), message);
        EXPECT_TRUE(ui.IsShown("ContextBox"));
        ui.Tap("ContextBox/Cancel");
    }

    // A provider without a result stands for a board that has nothing of the forced kind to save.
    ui.Open({.jsonProvider = [](const SaveChoice&) { return std::nullopt; },
             .options = SaveGameOptions::ForcedKind(GameSaveKind::WithSolution)});
    ui.DropAndAccept("FieldZone", "TreeRow_Vintaro");
    EXPECT_EQ(ui.Message(), Get("msg.no_solution_to_save"));
    EXPECT_EQ(LibraryFiles(), before);
}

TEST_F(Panel, AChangeThatCannotBeStoredIsReportedAndLosesNothing) {
    OpenFilled();
    const auto before = LibraryFiles();
    // With a plain file where the data folder should be, no write below that path can succeed.
    RemovePath(ui.platform.DataFolder());
    WriteFileAtomically(ui.platform.DataFolder(), "a file in the way of the data folder");

    // Uniting two games changes two entries, as b becomes a list and a disappears. If storing
    // fails, neither change may remain.
    ui.DropAndAccept("TreeRow_a", "TreeRow_b");
    EXPECT_EQ(ui.Message(), Get("msg.library_write_failed"));
    EXPECT_EQ(LibraryFiles(), before);
    EXPECT_EQ(TextAt("Vintaro/b"), ChainGame(2).ToJson());
}

TEST_F(Panel, AFileInPlaceOfTheTopFolderIsReportedAndKept) {
    // The entry takes the very name that the top folder needs. Both opening the panel and saving
    // into the folder must report this instead of replacing the file.
    PutInLibrary("Vintaro", "precious");
    ui.Open();
    EXPECT_THAT(ui.Message(), HasSubstr("a file already exists"));
    ui.DropAndAccept("FieldZone", "TreeRow_Vintaro");
    EXPECT_THAT(ui.Message(), HasSubstr("a file already exists"));
    EXPECT_EQ(LibraryStorage::Tree().Root.Children.size(), 1);
    EXPECT_EQ(TextAt("Vintaro"), "precious");
}

TEST_F(Panel, TheFormFollowsTheSwitchBetweenListAndGame) {
    GameList list = ChainList({3, 5});
    list.msg = "list text";
    list.games[0].msg = "game text";
    ui.host.listPlay.Begin(list, std::nullopt);
    UserGamesRequest request = ui.Request();
    // The two predicates allow different kinds: only WithState for the list, only WithSolution for
    // the current game. Each flip of the switch therefore has to change the chosen kind too.
    request.options = {.defaultKind = GameSaveKind::WithSolution,
                       .canSelect = [](GameSaveKind kind) { return kind == GameSaveKind::WithState; },
                       .canSelectCurrentGame = [](GameSaveKind kind) { return kind == GameSaveKind::WithSolution; }};
    ui.Open(request);

    ui.Drop("FieldZone", "TreeRow_Vintaro");
    EXPECT_TRUE(IsOn("SaveKindSolution") && !IsEnabled("SaveKindState"));
    EXPECT_EQ(ui.TextOf("MsgField"), "game text");

    // The form starts with the current game alone. The switch turns it to the whole list, for
    // which the solution is not allowed, so the choice moves to the state.
    ui.Tap("SaveKindCurrentGameOnly");
    EXPECT_TRUE(IsOn("SaveKindState") && !IsOn("SaveKindSolution") && !IsEnabled("SaveKindSolution"));
    EXPECT_EQ(ui.TextOf("MsgLabel"), Get("panel.list_message"));
    EXPECT_EQ(ui.TextOf("MsgField"), "list text");
    ui.Enter("MsgField", "typed");
    // Flipping there and back must keep both texts apart: the game's text returns, and "typed" is
    // still there for the list when the form is accepted.
    ui.Tap("SaveKindCurrentGameOnly");
    EXPECT_EQ(ui.TextOf("MsgField"), "game text");
    ui.Tap("SaveKindCurrentGameOnly");

    const int refreshes = ui.host.statusRefreshes;
    ui.Tap("ContextBox/Ok");
    EXPECT_EQ(ui.lastChoice->kind, GameSaveKind::WithState);
    EXPECT_FALSE(ui.lastChoice->currentGameOnly);
    EXPECT_EQ(ui.host.listPlay.ListMessageForDisplay(), "typed");
    EXPECT_EQ(ui.host.logic.CurrentGame().msg, "game text");
    EXPECT_GT(ui.host.statusRefreshes, refreshes);
}

TEST_F(Panel, LoadsInTheChosenKindWhatFitsOnTheBoardAndNeedsTargetsOutsideTheEditor) {
    // One list with a solved and an open game, one game without targets, one with a given that
    // lies off the board, and one text that breaks off.
    GameList begun = ChainList({3, 5});
    begun.MarkSolved(0, ChainSolution());
    PutInLibrary("Vintaro/begun", begun.ToJson());
    PutInLibrary("Vintaro/draft", R"({"t":[],"s":[[4,2,3]]})");
    PutInLibrary("Vintaro/far", R"({"t":[],"s":[[4,2,3],[4,11,4]]})");
    PutInLibrary("Vintaro/torn", R"({"t":[)");
    ui.Open();

    ui.DropAndAccept("TreeRow_torn", "FieldZone");
    EXPECT_THAT(ui.Message(), HasSubstr(Get("clipboard.invalid_json")));
    ui.DropAndAccept("TreeRow_draft", "FieldZone");
    EXPECT_THAT(ui.Message(), HasSubstr(Get("clipboard.missing_target")));
    EXPECT_FALSE(ui.loaded);
    // In this mode a game without targets may be loaded, but a cell off the board is still
    // refused. The refusal of the draft above has to come before the change of mode.
    ui.host.mode = GameModeType::Dorivovada;
    ui.DropAndAccept("TreeRow_far", "FieldZone");
    EXPECT_THAT(ui.Message(), HasSubstr(Get("clipboard.off_board")));
    EXPECT_FALSE(ui.loaded);
    ui.DropAndAccept("TreeRow_draft", "FieldZone");
    EXPECT_EQ(ui.loadedPath, "Vintaro/draft");

    ui.Drop("TreeRow_begun", "FieldZone");
    // One of the two games is unsolved, so the list cannot be loaded with its solution. Choosing
    // the task below also drops the solution of the first game.
    EXPECT_TRUE(IsOn("SaveKindState") && !IsEnabled("SaveKindSolution"));
    ui.Tap("SaveKindTask");
    ui.Tap("ContextBox/Ok");
    EXPECT_EQ(ui.loaded, GameOrList(ChainList({3, 5})));
}

TEST_F(Panel, TheMenusCreateRenameAndDelete) {
    OpenFilled();
    ui.Tap("TreeRow_Vintaro");
    // The top folder offers neither renaming nor deleting.
    EXPECT_THAT(ui.TextsOf("ContextBox"),
                ElementsAre(Get("panel.create_folder"), Get("panel.create_list"), Get("panel.cancel")));
    ui.Tap("panel_create_folder");
    // Typed without naming a field, so the name field must have the focus as soon as the form
    // opens.
    ui.Type("new");
    ui.PressKey(Key::Return);
    EXPECT_EQ(ui.Message(), Format("msg.created_folder", {{"path", "Vintaro/new"}}));

    Choose("TreeRow_a", "panel_rename");
    // The new folder already has this name, so the game keeps its own and can be renamed again.
    Name("new");
    EXPECT_EQ(ui.Message(), Format("msg.could_not_rename", {{"oldPath", "Vintaro/a"}, {"newName", "new"}}));
    Choose("TreeRow_a", "panel_rename");
    Name("z");

    Choose("TreeRow_b", "panel_delete");
    ui.PressKey(Key::Escape);
    Choose("TreeRow_box", "panel_delete");
    ui.Tap("Yes");
    // Loads the library again, so that the changes are checked as they were stored. Deleting the
    // box took its list along; the empty folder shows up only as a row.
    UserConf::Instance().LoadUserGames();
    EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/b", "Vintaro/z"));
    EXPECT_TRUE(ui.IsShown("TreeRow_new"));
}

TEST_F(Panel, MakesAListOfAFoldersSingleGames) {
    OpenFilled();
    // The box holds a list but no single game, so there is nothing to make a list of.
    Choose("TreeRow_box", "panel_create_list");
    Name("x");
    EXPECT_EQ(ui.Message(), Get("gamelist.folder_no_games"));

    Choose("TreeRow_Vintaro", "panel_create_list");
    Name("both");
    // Only the games directly in the folder are taken, not those in box/pair, and the new list
    // gets its name as its message.
    EXPECT_EQ(*GameList::TryParse(TextAt("Vintaro/both")), (GameList{.games = ChainList({1, 2}).games, .msg = "both"}));
    EXPECT_EQ(ui.TextOf("TreeRow_both"), "[2] both");

    // Together with a and b this makes 31 single games, one more than a list can hold.
    OpenWithGames(29);
    Choose("TreeRow_Vintaro", "panel_create_list");
    Name("all");
    EXPECT_EQ(ui.Message(), Get("gamelist.too_many"));
}

TEST_F(Panel, MovesAndUnitesByDragging) {
    OpenFilled();
    // A move into a folder needs no form. The row disappears because the box is still closed.
    ui.Drop("TreeRow_a", "TreeRow_box");
    EXPECT_FALSE(ui.IsShown("TreeRow_a"));
    // The arrow only opens the folder, whereas a tap on the row itself would bring up its menu.
    ui.Tap("TreeRow_box/Expand");
    EXPECT_FALSE(ui.IsShown("ContextBox"));

    ui.DropAndAccept("TreeRow_b", "TreeRow_pair");
    EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/box/a", "Vintaro/box/pair"));
    // The dropped entry goes behind the one it lands on. The list became 5, 6, 2 with b, and
    // dropping it on a puts 1 in front: 1, 5, 6, 2. Its old name is taken by the list itself,
    // hence the question.
    ui.DropAndName("TreeRow_pair", "TreeRow_a", "pair");
    ui.Tap("Yes");
    EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/box/pair"));
    EXPECT_EQ(*GameList::TryParse(TextAt("Vintaro/box/pair")), ChainList({1, 5, 6, 2}));
}

TEST_F(Panel, OnlyTargetsThatAcceptTheDropLightUpOrAct) {
    OpenFilled();
    const auto before = LibraryFiles();
    const Color rest = FillOf("TreeRow_Vintaro");
    PickUp(ui, "TreeRow_a", "TreeRow_box");
    EXPECT_EQ(ui.TextOf("DragGhost"), "a");
    EXPECT_NE(FillOf("TreeRow_box"), rest);
    // The game already lies in the top folder, so that row does not accept it and must not light
    // up.
    ui.MoveTo(ui.PointOn("TreeRow_Vintaro"));
    EXPECT_EQ(FillOf("TreeRow_box"), rest);
    EXPECT_EQ(FillOf("TreeRow_Vintaro"), rest);
    ui.Release();
    EXPECT_EQ(FillOf("TreeRow_a"), rest);

    // Dropping a row on itself does nothing and says nothing, while a folder on the board is
    // answered with a message.
    ui.Drop("TreeRow_a", "TreeRow_a");
    EXPECT_THAT(ui.Message(), IsEmpty());
    ui.Drop("TreeRow_box", "FieldZone");
    EXPECT_EQ(ui.Message(), Get("msg.drop_invalid"));
    EXPECT_FALSE(ui.IsShown("ContextBox") || ui.IsShown("DragGhost"));
    EXPECT_EQ(LibraryFiles(), before);
}

TEST_F(Panel, TheTopFolderAndABoardWithoutAGameCannotBePickedUp) {
    UserGamesRequest request = ui.Request();
    request.canSaveCurrentField = [] { return false; };
    ui.Open(request);
    ui.Drop("FieldZone", "TreeRow_Vintaro");
    EXPECT_FALSE(ui.IsShown("ContextBox"));
    // Holding would start a drag on other rows; here it ends in the folder's menu, as a tap does.
    ui.Hold("TreeRow_Vintaro", 1);
    EXPECT_TRUE(ui.IsShown("panel_create_folder"));
}

TEST_F(Panel, DraggingScrollsUnlessTheRowWasHeldFirst) {
    OpenWithGames(200);
    const ScrollView& list = ui.Get<ScrollView>("TreeList");
    // The row is held before it is moved, so the list stays where it is.
    PickUp(ui, "TreeRow_g005", "Header");
    ui.Release();
    EXPECT_EQ(list.Offset().y, 0);

    // Without a hold the same movement scrolls, and waiting afterwards no longer turns it into a
    // drag. The release must not count as a tap on the row either.
    ui.Press(ui.PointOn("TreeRow_g005"));
    ui.MoveTo(ui.PointOn("TreeRow_g001"));
    ui.RunFor(1);
    EXPECT_FALSE(ui.IsShown("DragGhost"));
    ui.Release();
    EXPECT_GT(list.Offset().y, 0);
    EXPECT_FALSE(ui.IsShown("ContextBox"));

    ui.Wheel("TreeList", -1000);
    ui.DropAndAccept("TreeRow_g199", "FieldZone");
    EXPECT_EQ(ui.loaded, GameOrList(ChainGame(199)));
}

TEST_F(Panel, ATransferSurvivesASyncButNotClosing) {
    OpenFilled();
    PickUp(ui, "TreeRow_a", "TreeRow_box");
    // Replaces the whole tree in the middle of the drag, so the transfer cannot rely on nodes of
    // the old one. The added folder 0 sorts before the other names and can shift the rows.
    UserConf::Instance().MyUserGames = LibraryStorage::Tree().Clone();
    PutInLibrary("Vintaro/0/synced", "");
    ui.panel.RefreshTreeIfOpen();
    ui.Release();
    EXPECT_EQ(ui.Message(), Format("msg.moved_to", {{"path", "Vintaro/box/a"}}));

    PickUp(ui, "TreeRow_b", "TreeRow_box");
    ui.PressKey(Key::Escape);
    // The release comes after closing and must move nothing. Had b gone into the closed box, its
    // row would be missing below.
    ui.Release();
    ui.Open();
    EXPECT_FALSE(ui.IsShown("DragGhost"));
    EXPECT_TRUE(ui.IsShown("TreeRow_b"));
}

TEST_F(Panel, TheArrowKeysWalkAndOpenTheTree) {
    OpenFilled();
    const Color rest = FillOf("TreeRow_a");
    // Up has no row above the top folder to go to, Down reaches the box, Right opens it and the
    // last Down reaches its list. Left on the box closes it again.
    for (const Key key : {Key::Up, Key::Down, Key::Right, Key::Down}) ui.PressKey(key);
    EXPECT_NE(FillOf("TreeRow_pair"), rest);
    EXPECT_FALSE(ui.IsShown("ContextBox"));
    ui.PressKey(Key::Up);
    ui.PressKey(Key::Left);
    EXPECT_FALSE(ui.IsShown("TreeRow_pair"));
}

// Away from the tree, the arrows move the focus between the zones and buttons as in every dialog.
TEST_F(Panel, TheArrowKeysWalkTheTreeOnlyWhileItHasTheFocus) {
    OpenFilled();
    const auto focused = [] { return Scene::Get().Selected() ? Scene::Get().Selected()->Object().Name() : ""; };
    ui.PressKey(Key::Down);
    const Color chosen = FillOf("TreeRow_a");
    // The limit ends the loop even if the button never gets the focus; the assertion then reports
    // it.
    for (int press = 0; press < 10 && focused() != "Cancel"; ++press) ui.PressKey(Key::Tab);
    ASSERT_EQ(focused(), "Cancel");

    ui.PressKey(Key::Up);
    EXPECT_EQ(focused(), "FieldZone");
    EXPECT_EQ(FillOf("TreeRow_a"), chosen);
    // Reaching the tree by arrow key must not move the chosen row at once. Only the next press
    // does, and the focus then stays on the tree.
    for (int press = 0; press < 3; ++press) ui.PressKey(Key::Up);
    EXPECT_EQ(focused(), "TreeList");
    EXPECT_EQ(FillOf("TreeRow_a"), chosen);
    ui.PressKey(Key::Down);
    EXPECT_NE(FillOf("TreeRow_a"), chosen);
    EXPECT_EQ(focused(), "TreeList");
}

TEST_F(Panel, AVeryLongQuestionKeepsItsButtonsOnTheScreen) {
    ui.panel.RequestConfirm(std::string(5000, 'W'), {});
    ui.Step();
    // The box may take 70 percent of the screen's height, with one unit allowed for rounding, so
    // the long text must not push the buttons out.
    EXPECT_LE(ui.Find("ConfirmBox").Rect().Height(), 0.7F * Device::ScreenSize().y + 1);
    EXPECT_TRUE(ui.CanReach("Yes"));
}

TEST_F(Panel, AnOpenQuestionTurnsToANewLanguage) {
    OpenFilled();
    Choose("TreeRow_a", "panel_delete");
    HexLocalization::Initialize("de");
    ui.Step();
    EXPECT_EQ(ui.TextOf("ConfirmText"), "„a“ endgültig löschen?");
    // The language is shared by the whole process, so it is set back for the tests that follow.
    HexLocalization::Initialize("en");
}

TEST_F(Panel, AMessageGoesWithTheLanguageItIsWrittenIn) {
    ui.Open({.jsonProvider = [](const SaveChoice&) { return std::nullopt; },
             .options = SaveGameOptions::ForcedKind(GameSaveKind::WithSolution)});
    ui.DropAndAccept("FieldZone", "TreeRow_Vintaro");
    // An assertion, because it returns before the language is changed and so cannot leave German
    // behind.
    ASSERT_EQ(ui.Message(), Get("msg.no_solution_to_save"));
    HexLocalization::Initialize("de");
    ui.Step();
    // A message shown is cleared by a change of language, unlike an open question, which is
    // written anew.
    EXPECT_EQ(ui.Message(), "");
    HexLocalization::Initialize("en");
}

TEST_F(Panel, AQuestionAskedWhileItIsClosedLeavesTheKeyboardInOrder) {
    int yes = 0;
    int closed = 0;
    ui.panel.RequestConfirm("Sure?", [&] { ++yes; });
    ui.Step();
    // The question stands alone, without opening the panel behind it, and its answer must give the
    // keyboard back.
    EXPECT_FALSE(ui.panel.IsPanelOpen() || ui.IsShown("TreeList"));
    ui.Tap("Yes");
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(ui.IsShown("UserGamesTreePanel") || TarvoDialogInputHub::HasActiveScope());

    for (int opening = 1; opening <= 2; ++opening) {
        ui.Open({.onClosed = [&] { ++closed; }});
        ui.Tap("TreeRow_Vintaro");
        // The first Escape closes only the menu, the second the panel. The extra ClosePanel must
        // not report the closing again, so the count grows by one an opening.
        ui.PressKey(Key::Escape);
        EXPECT_TRUE(ui.panel.IsPanelOpen());
        ui.PressKey(Key::Escape);
        ui.panel.ClosePanel();
        EXPECT_EQ(closed, opening);
        EXPECT_FALSE(TarvoDialogInputHub::HasActiveScope());
    }
}

}  // namespace
}  // namespace vintaro::test
