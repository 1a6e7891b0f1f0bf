/*
 * Drives the library window through taps, drags and key presses, and checks what reaches the board
 * and the storage. The helpers open the window, drag between the field zone, the sharing zone and
 * the rows of the tree, and confirm the form that a drop brings up. Results are read from the
 * board or straight from the stored text, and some tests restart the game first, so that only what
 * was stored can count. Two parameterized groups close it: links and texts that have to open, and
 * a game that has to be refused from wherever it comes.
 */
#include <gmock/gmock.h>

#include "base/app_constants.h"
#include "exchange/game_record_io.h"
#include "exchange/game_share_codec.h"
#include "library/operations/library_storage.h"
#include "library/operations/user_games_tap_drag_classifier.h"
#include "localization/hex_localization.h"
#include "scene/image.h"
#include "scene/toggle.h"
#include "support/game_driver.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

void OpenLibrary(GameDriver& game) {
    game.TapUpperMenu("GameManagerButton");
}

void CloseLibrary(GameDriver& game) {
    game.Tap("UserGamesScroll/Cancel");
}

/// Taps the named options of the save form, in order.
void SaveBoard(GameDriver& game, std::string_view name, std::initializer_list<const char*> options) {
    OpenLibrary(game);
    // The drop brings up the save form. Options are tapped before Ok, which submits the form as it
    // stands.
    DragOnto(game, "FieldZone", "TreeRow_Vintaro");
    game.Enter("NameField", name);
    for (const char* option : options) game.Tap(option);
    game.Tap("ContextBox/Ok");
    // Saving leaves the library open, so it is closed here to give the board back to the caller.
    CloseLibrary(game);
}

// Accepts the form with the choice it offers. `name` is the last part of the path, as the rows are
// named: "solved" for "Vintaro/solved". No closing is needed, since a load leads back to the
// board.
void Load(GameDriver& game, const std::string& name) {
    OpenLibrary(game);
    DragOnto(game, "TreeRow_" + name, "FieldZone");
    game.Tap("ContextBox/Ok");
    game.WaitForBoard();
}

// Does not check that the answer was accepted. A refused name leaves the form open, and the caller
// then has to cancel it.
void AnswerMenu(GameDriver& game, const Target& row, const Target& item, std::string_view name) {
    game.Tap(row);
    game.Tap(item);
    game.Enter("NameField", name);
    game.Tap("ContextBox/Ok");
}

// Reads the storage and not the running game, so it shows what a restart would find. The path must
// hold a list.
GameList StoredList(std::string_view path) {
    return *GameRecordIo::TryDeserializeList(LibraryStorage::TextAt(path));
}

/// Waits until the game with these given cells is on the board.
bool Shows(GameDriver& game, const CellList& givens) {
    // Compares the givens alone, so a solved and an untouched copy of one game both count as
    // shown.
    return game.RunUntil([&] { return game.Logic().CurrentGame().s == givens; }, 10);
}

TEST(LibraryFlows, ANameWithASlashIsRefusedInsideItsFormWhichKeepsWhatWasTyped) {
    GameDriver game = GameDriver::Playing(ChainGame().ToJson());
    OpenLibrary(game);
    DragOnto(game, "FieldZone", "TreeRow_Vintaro");
    game.Enter("NameField", "a/b");
    game.Enter("MsgField", "Try this");
    game.Tap("ContextBox/Ok");
    EXPECT_EQ(game.TextOf("ContextBox/Refusal"), HexLocalization::Get("msg.names_no_slash"));
    EXPECT_EQ(game.TextOf("NameField"), "a/b");
    EXPECT_EQ(game.TextOf("MsgField"), "Try this");

    game.Enter("NameField", "a-b");
    // Typing alone takes the refusal away, before Ok is tapped again.
    EXPECT_EQ(game.TextOf("ContextBox/Refusal"), "");
    game.Tap("ContextBox/Ok");
    EXPECT_FALSE(game.IsShown("ContextBox"));
    EXPECT_EQ(GameRecordIo::TryDeserialize(LibraryStorage::TextAt("Vintaro/a-b"))->msg, "Try this");

    for (const char* item : {"panel_rename", "panel_create_folder"}) {
        SCOPED_TRACE(item);
        // Renaming starts from the saved game and creating a folder from the root row. One side is
        // made a std::string so that the characters are compared, not two pointers.
        AnswerMenu(game, item == std::string("panel_rename") ? "TreeRow_a-b" : "TreeRow_Vintaro", item, "c/d");
        EXPECT_NE(game.TextOf("ContextBox/Refusal"), "");
        EXPECT_EQ(game.TextOf("NameField"), "c/d");
        game.Tap("ContextBox/Cancel");
    }
    // So is the name of what the folder holds already.
    AnswerMenu(game, "TreeRow_Vintaro", "panel_create_folder", "a-b");
    EXPECT_EQ(game.TextOf("ContextBox/Refusal"), HexLocalization::Format("msg.node_exists", {{"path", "Vintaro/a-b"}}));
    game.Tap("ContextBox/Cancel");
    // None of the refused names left a file behind or renamed the one saved.
    EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/a-b"));
}

TEST(LibraryFlows, GamesSavedInEachKindOpenAsTheyWereAfterARestart) {
    GameDriver game = GameDriver::Playing(ChainGame().ToJson());
    game.Enter({4, 4}, "7");
    // Saved with 7 already on the board. As a task it must lose that value, which the empty cell
    // {4, 4} shows after the restart.
    SaveBoard(game, "task", {});
    // Keeps the 7. After the restart only 11 and 18 are entered, so the win there proves that the
    // 7 came back.
    SaveBoard(game, "begun", {"SaveKindState"});
    game.Enter({4, 5}, "11");
    game.Enter({4, 6}, "18");
    ASSERT_TRUE(game.IsWon());
    SaveBoard(game, "solved", {});
    game.Restart();

    Load(game, "solved");
    EXPECT_TRUE(game.Logic().IsShowSolutionMode());
    EXPECT_EQ(game.TextAt({4, 5}), "11");
    Load(game, "task");
    EXPECT_EQ(game.TextAt({4, 4}), "");
    Load(game, "begun");
    game.Enter({4, 5}, "11");
    game.Enter({4, 6}, "18");
    EXPECT_TRUE(game.IsWon());
}

// Follows three files through the tree: 2 is united with 1, the result becomes "pair" and goes
// into "box", and 3 is deleted. One file is left, at Vintaro/box/pair.
TEST(LibraryFlows, RenamingMovingUnitingAndDeletingSurviveARestart) {
    GameDriver game = GameDriver::Playing();
    for (const int first : {1, 2, 3}) {
        game.StartGame(ChainGame(first).ToJson());
        SaveBoard(game, std::to_string(first), {});
    }
    OpenLibrary(game);
    AnswerMenu(game, "TreeRow_Vintaro", "panel_create_folder", "box");
    // Dropping one game on another unites them once the form is confirmed. The row dropped on
    // keeps its name, so "TreeRow_1" is the one renamed next, and its game comes first in the
    // list.
    DragOnto(game, "TreeRow_2", "TreeRow_1");
    game.Tap("ContextBox/Ok");
    AnswerMenu(game, "TreeRow_1", "panel_rename", "pair");
    // A move into a folder takes effect with the drop, without a form to confirm.
    DragOnto(game, "TreeRow_pair", "TreeRow_box");
    game.Tap("TreeRow_3");
    game.Tap("panel_delete");
    game.Tap("ConfirmOverlay/Yes");

    game.Restart();
    EXPECT_THAT(LibraryFiles(), ElementsAre("Vintaro/box/pair"));
    EXPECT_EQ(StoredList("Vintaro/box/pair"), ChainList({1, 2}));
}

// Enters only the givens and the last value of the chain; the cells between stay empty for the
// player. Each key press applies to the cell just entered, so value and key have to alternate. For
// the chain from 1 the target gets 14, and the 5 and 9 before it are left out.
void BuildChain(GameDriver& game, int first) {
    for (const CellValue& given : ChainGame(first).s) {
        game.EnterCells({given});
        game.TapKey("choice.source");
    }
    game.EnterCells({ChainSolution(first).back()});
    game.TapKey("choice.target");
}

TEST(LibraryFlows, AListBuiltInTheEditorIsPlayedToItsFanfareAndKeepsTheSolutions) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    BuildChain(game, 1);
    game.Choose("GameListDropdown", "+ Game");
    game.WaitForBoard();
    BuildChain(game, 2);
    // The tap on this option has to end with the whole list being saved, since the play below goes
    // on from the first game to the second.
    SaveBoard(game, "mine", {"SaveKindCurrentGameOnly"});

    // Puts another game on the board, so that what follows comes from the stored file and not from
    // what the editor still shows.
    game.StartGame(NewGameRequest{});
    Load(game, "mine");
    game.EnterCells(ChainSolution(1));
    ASSERT_TRUE(Shows(game, ChainGame(2).s));
    // The fanfare belongs to the end of the list: still 0 after the first of two games, 1 after
    // the second.
    EXPECT_EQ(game.platform.audio.TimesPlayed("victory"), 0);
    game.WaitForBoard();
    game.EnterCells(ChainSolution(2));
    EXPECT_EQ(game.platform.audio.TimesPlayed("victory"), 1);

    game.Restart();
    // Nothing was saved by hand after the play, so the solutions must have been written to the
    // file during it.
    EXPECT_TRUE(StoredList("Vintaro/mine").IsSolved());
    Load(game, "mine");
    EXPECT_TRUE(game.Logic().IsShowSolutionMode());
    EXPECT_EQ(game.TextAt({4, 4}), "5");
}

/// Square chains from 1, 2 and 3, the first `solved` of them solved.
GameList SquareChains(int solved) {
    GameList list = ChainList({1, 2, 3});
    for (int i = 0; i < list.Count(); ++i) {
        list.games[i].SetLogic(GameLogicKind::Tet);
        // Index i holds the chain that starts from i + 1. With `solved` at 2, the chains from 1
        // and 2 get their solutions and the one from 3 stays open.
        if (i < solved) list.MarkSolved(i, ChainSolution(i + 1));
    }
    return list;
}

TEST(LibraryFlows, ListPlayKeepsEverySolutionThatTheFileHolds) {
    GameDriver game = GameDriver::Playing();
    // Written straight to the library, so the test starts from known text: "begun" has two of
    // three games solved, "solved" has all three.
    PutInLibrary("Vintaro/begun", SquareChains(2).ToJson());
    PutInLibrary("Vintaro/solved", SquareChains(3).ToJson());

    // As puzzles only: every board starts empty, and a solve leaves the other solutions stored.
    OpenLibrary(game);
    DragOnto(game, "TreeRow_solved", "FieldZone");
    game.Tap("SaveKindTask");
    game.Tap("ContextBox/Ok");
    ASSERT_TRUE(Shows(game, ChainGame(1).s));
    EXPECT_FALSE(game.Logic().IsShowSolutionMode());
    game.EnterCells(ChainSolution(1));
    ASSERT_TRUE(Shows(game, ChainGame(2).s));
    // The file holds a solution for this second game, but playing as puzzles must not show it.
    EXPECT_EQ(game.TextAt({4, 4}), "");
    EXPECT_EQ(StoredList("Vintaro/solved").ToJson(), SquareChains(3).ToJson());

    // With the progress so far, as the form offers it: play goes on where it stopped, and a solved game shows solved.
    OpenLibrary(game);
    DragOnto(game, "TreeRow_begun", "FieldZone");
    EXPECT_TRUE(game.Get<Toggle>("SaveKindState").IsOn());
    // One frame passes before the keyboard selection is read.
    game.Step();
    EXPECT_TRUE(game.Get<Toggle>("SaveKindState").IsSelected()) << "the keyboard starts on the choice made";
    // The folder's row serves as the unmarked colour, so no fixed colour has to be known here.
    const auto fill = [&](std::string_view row) { return game.Get<Image>(fmt::format("TreeRow_{}", row)).GetColor(); };
    EXPECT_NE(fill("begun"), fill("Vintaro")) << "the file dropped is the one marked";
    EXPECT_EQ(fill("solved"), fill("Vintaro")) << "not the one loaded before";
    // Confirms by keyboard instead of tapping Ok, which works from the toggle selected above.
    game.PressKey(Key::Return);
    // Games 1 and 2 are solved in the file, so play resumes at the third.
    ASSERT_TRUE(Shows(game, ChainGame(3).s));
    EXPECT_EQ(game.TextAt({4, 4}), "");
    // The dropdown counts from zero: 0 is the chain from 1, which ends in 1, 4, 5, 9, 14, and 2 is
    // the chain from 3.
    game.Choose("ProgressDropdown", 0);
    ASSERT_TRUE(Shows(game, ChainGame(1).s));
    EXPECT_TRUE(game.Logic().IsShowSolutionMode());
    EXPECT_EQ(game.TextAt({4, 6}), "14");
    game.Choose("ProgressDropdown", 2);
    ASSERT_TRUE(Shows(game, ChainGame(3).s));
    game.EnterCells(ChainSolution(3));
    // Solving the one open game fills the last gap, so the file now equals a list with all three
    // solved.
    EXPECT_EQ(StoredList("Vintaro/begun").ToJson(), SquareChains(3).ToJson());
}

/// A drop that is refused says so, and neither the zones nor the tree move under the finger, which drops there again.
TEST(LibraryFlows, AMessageMovesNoControlUnderThePlayersFinger) {
    for (const PixelSize size : {kLandscape, kPortrait}) {
        SCOPED_TRACE(size.width);
        GameDriver game = GameDriver::Playing(ChainGame().ToJson());
        game.Resize(size);
        OpenLibrary(game);
        // An empty clipboard has nothing to load.
        const Vec2 to = game.PointOn("FieldZone");
        const Vec2 from = game.PointOn("SharingZone");
        // Kept to compare identity: the same object, not merely a similar one, must be under the
        // point after the message appears.
        const SceneObject* zone = game.HitAt(to);
        const auto places = [&] {
            return std::vector{game.Find("SharingZone").Rect().ScreenBounds().Center().y,
                               game.Find("FieldZone").Rect().ScreenBounds().Center().y,
                               game.Find("TreeRow_Vintaro").Rect().ScreenBounds().Center().y};
        };
        const std::vector<float> dropped = places();
        const auto drop = [&] {
            game.Press(from);
            // Holds a tenth of a second past the threshold, so that the press counts as the start
            // of a drag and not as a tap.
            game.RunFor(UserGamesTapDragClassifier::kHoldSeconds + 0.1);
            game.MoveTo(to);
            game.Release();
            game.RunFor(0.5);
        };

        drop();
        ASSERT_NE(game.TextOf("UserGamesPage/Message"), "");
        EXPECT_EQ(places(), dropped);
        EXPECT_EQ(game.HitAt(to), zone);
        // The next drag takes the message away, and the refusal brings it back.
        drop();
        EXPECT_NE(game.TextOf("UserGamesPage/Message"), "");
        EXPECT_EQ(places(), dropped);
    }
}

/// Text is what a share in the classic format puts on the clipboard: the game's own text.
enum class LinkKind { Short, Long, HostedList, Text };

/// One installation shares a link, and another one on the same server opens it.
class SharedLink : public testing::TestWithParam<LinkKind> {
protected:
    // The sender lives only in this constructor. What it leaves to the test is the server, the
    // link and the givens to expect.
    SharedLink() {
        const GameShareFormat format =
            GetParam() == LinkKind::Text ? GameShareFormat::Classic : GameShareFormat::Base64Url;
        GameDriver sender = GameDriver::Playing(
            ChainGame().ToJson(),
            {.seed = 2, .settings = [format](GameSettings& settings) { settings.ShareFormat = format; }});
        server = sender.server;
        // Nothing is shared in this case: the link names a list on the server, and the expected
        // givens are those of its first game.
        if (GetParam() == LinkKind::HostedList) {
            link = ApplicationSettings::GameWebGlShareBaseUrl() + "?gl=first-steps";
            givens = GameList::TryParse(server->Send("GET", "/game-lists/first-steps?app=vintaro").body)->games[0].s;
            return;
        }

        // Without a server no short link can be made, so the share falls back to one that carries
        // the game itself. It must stop after the sender has started and before the drag, and it
        // runs again below for the receiver.
        if (GetParam() == LinkKind::Long) server->Stop();
        OpenLibrary(sender);
        DragOnto(sender, "FieldZone", "SharingZone");
        sender.Tap("ContextBox/Ok");
        // The clipboard is filled some time after Ok, so reading it at once could give an empty
        // link.
        sender.RunUntil([&] { return !sender.platform.clipboard.empty(); });
        link = sender.platform.clipboard;
        if (GetParam() == LinkKind::Text) {
            EXPECT_TRUE(link.starts_with('{')) << link;
        } else {
            EXPECT_THAT(link, HasSubstr(GetParam() == LinkKind::Long ? "?g=" : "?s="));
        }
        if (!server->IsRunning()) server->Start();
    }

    // Shared ownership keeps the server running after the sender is gone, so a short link can
    // still be looked up.
    std::shared_ptr<TestServer> server;
    std::string link;
    CellList givens = ChainGame().s;
};

TEST_P(SharedLink, OpensWhenPasted) {
    GameDriver game = GameDriver::Playing({.server = server});
    game.platform.clipboard = link;
    OpenLibrary(game);
    DragOnto(game, "SharingZone", "FieldZone");
    EXPECT_TRUE(Shows(game, givens));
    EXPECT_FALSE(game.IsShown("TreeList"));
}

// The link has to be set before the start, so the driver is constructed bare here and StartPlaying
// is called by hand.
TEST_P(SharedLink, OpensAsTheArgumentOfTheProgram) {
    GameDriver game({.server = server});
    game.platform.launchLink = link;
    game.StartPlaying();
    game.RunFor(2);
    EXPECT_EQ(game.Logic().CurrentGame().s, givens);
}

TEST_P(SharedLink, OpensWhenHandedToTheRunningGame) {
    GameDriver game = GameDriver::Playing({.server = server});
    // The library is open when the link arrives, which lets the last check show that opening the
    // game closes it.
    OpenLibrary(game);
    game.platform.OpenLink(link);
    EXPECT_TRUE(Shows(game, givens));
    EXPECT_FALSE(game.IsShown("TreeList"));
}

INSTANTIATE_TEST_SUITE_P(LibraryFlows, SharedLink,
                         testing::Values(LinkKind::Short, LinkKind::Long, LinkKind::HostedList, LinkKind::Text));

// Its target lies far off the square board.
constexpr std::string_view kOffBoard = R"({"t":[[40,60,7]],"s":[[4,4,3],[4,5,4]],"gl":"tet"})";

std::string LinkTo(std::string_view json) {
    return GameShareCodec::BuildShareUrl(ApplicationSettings::GameWebGlShareBaseUrl(), std::string(json));
}

// The first game fits and the second does not, so a list must be refused for any game in it, not
// just the one it would open with.
std::string ListWithTheGameOffBoard() {
    return GameList{.games = {ChainGame(), Game::FromJson(kOffBoard)}}.ToJson();
}

/// Where a game comes from, and how it gets there from a board that holds `ChainGame`.
struct Source {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. Links are therefore
    // built when a test runs, not when the table is initialized.
    void (*bring)(GameDriver& game);
    // True where the game is restarted, so that no earlier board is left to compare with.
    bool atStartup = false;
};

const Source kSources[]{
    {"LaunchLinkAtStartUp",
     [](GameDriver& game) {
         // Set before the restart, since a launch link is taken up at the start.
         game.platform.launchLink = LinkTo(kOffBoard);
         game.Restart();
     },
     true},
    {"LinkToAListHandedToTheRunningGame",
     [](GameDriver& game) { game.platform.OpenLink(LinkTo(ListWithTheGameOffBoard())); }},
    {"ShortLink",
     [](GameDriver& game) {
         // Registers the long form with the server by hand, then opens the short id that it
         // answers with.
         const Json target = Json::Object({{"target", "g=" + GameShareCodec::EncodeJsonToGParam(kOffBoard)}});
         const ServerAnswer link = game.server->Send("POST", "/url-shorts?app=vintaro", target);
         game.platform.OpenLink(ApplicationSettings::GameWebGlShareBaseUrl() +
                                "?s=" + link.json["short_id"].AsString().value());
     }},
    {"HostedList",
     [](GameDriver& game) {
         game.platform.http.script = [](const HttpRequest& request) {
             if (request.url.find("/game-lists/far") == std::string::npos) return HttpFate::Forward();
             return HttpFate::Answer(200, ListWithTheGameOffBoard());
         };
         game.platform.OpenLink(ApplicationSettings::GameWebGlShareBaseUrl() + "?gl=far");
     }},
    {"PastedText",
     [](GameDriver& game) {
         game.platform.clipboard = kOffBoard;
         OpenLibrary(game);
         DragOnto(game, "SharingZone", "FieldZone");
     }},
    {"LibraryLoad",
     [](GameDriver& game) {
         // Bypasses the save form, so that the refusal comes from loading the file.
         PutInLibrary("Vintaro/far", std::string(kOffBoard));
         Load(game, "far");
     }},
};

// Googletest finds this through the namespace of `Source` and prints the name in its messages
// instead of the raw bytes.
void PrintTo(const Source& source, std::ostream* out) {
    *out << source.name;
}

class OffBoardGame : public testing::TestWithParam<Source> {};

TEST_P(OffBoardGame, IsRefusedWithAMessageAndLeavesTheBoard) {
    GameDriver game = GameDriver::Playing(ChainGame().ToJson());
    // Drops what was logged while starting, so that the count of 1 below covers this refusal
    // alone.
    game.log.Clear();
    GetParam().bring(game);
    game.RunFor(2);

    EXPECT_TRUE(game.ShowsText(RefusalText(RecordRefusal::OffBoard)));
    EXPECT_EQ(game.log.Count("does not fit on the board"), 1);
    // The list's first game equals the one already on the board, so the board alone could not show
    // whether list play had begun.
    EXPECT_FALSE(game.Dispatcher().Library().ListPlay().IsActive());
    if (GetParam().atStartup) {
        // After a restart a generated puzzle stands in for the refused game, and it must be
        // playable once the message is closed.
        EXPECT_EQ(game.Controller().CurrentFieldSessionMode(), FieldSessionMode::GeneratedPlay);
        game.Tap("LinkRefusal/Ok");
        game.Solve();
        EXPECT_TRUE(game.IsWon());
    } else {
        EXPECT_EQ(game.Logic().CurrentGame(), ChainGame());
        EXPECT_EQ(game.Dispatcher().MainState(), MainStateType::InGame);
    }
}

// The names become part of the test names, so each must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(GamesFromOutside, OffBoardGame, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vintaro::test
