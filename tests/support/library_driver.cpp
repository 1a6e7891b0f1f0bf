/*
 * Drives the library panel with touches on a scene of its own, behind it a host that records what
 * it is asked to do. Request() builds callbacks that keep what the panel loads and hand it the
 * board's game when it saves. The drags go through PickUp, which holds before it moves.
 * LibraryFiles and PutInLibrary bypass the panel, so that a test can set up and check files
 * without the screen.
 */
#include "support/library_driver.h"

#include "exchange/game_record_io.h"
#include "library/operations/library_storage.h"
#include "library/operations/string_store_ops.h"
#include "library/operations/user_games_tap_drag_classifier.h"
#include "library/panel/user_games_tree_panel_controller.h"
#include "settings/user_conf.h"

namespace vintaro::test {
namespace {

void CollectFiles(const std::string& folder, std::vector<std::string>& files) {
    for (const NodeInfo& row : StringStoreOps::List(LibraryStorage::Tree(), folder)) {
        if (row.IsFolder) {
            // The files of a folder come where its row stands; the folder itself adds no path.
            CollectFiles(row.FullPath, files);
        } else {
            files.push_back(row.FullPath);
        }
    }
}

}  // namespace

void PickUp(SceneDriver& driver, const Target& from, const Target& to) {
    // Both points are found before the touch goes down, as PointOn may scroll a view, and throws
    // when a target cannot be reached.
    const Vec2 end = driver.PointOn(to);
    driver.Press(driver.PointOn(from));
    driver.RunFor(UserGamesTapDragClassifier::kHoldSeconds + 0.1);
    driver.MoveTo(end);
}

void DragOnto(SceneDriver& driver, const Target& from, const Target& to) {
    PickUp(driver, from, to);
    driver.Release();
}

Game ChainGame(int first) {
    return {.t = {{CellIndex{4, 6}, ChainSolution(first).back().value}}, .s = {{4, 2, first}, {4, 3, 4}}, .gl = "hex"};
}

// Each value is the sum of the two before it: with first = 3, the givens 3 and 4 lead to 7, 11 and
// 18, and 18 is the target of ChainGame.
CellList ChainSolution(int first) {
    return {{4, 4, first + 4}, {4, 5, first + 8}, {4, 6, 2 * first + 12}};
}

GameList ChainList(const std::vector<int>& firsts) {
    GameList list;
    for (const int first : firsts) list.Append(ChainGame(first));
    return list;
}

void PutInLibrary(std::string_view path, std::string content) {
    UserConf::Instance().MyUserGames.Save(path, std::move(content));
}

std::vector<std::string> LibraryFiles() {
    std::vector<std::string> files;
    CollectFiles("", files);
    return files;
}

void RecordingLibraryHost::StartPlayerGame(Game preset, OpenGameAs openAs) {
    started.push_back(preset);
    lastOpenedAs = openAs;
    field.Init(preset.LogicKind());
    logic.SetGame(preset);
    if (preset.HasState()) logic.ApplyStateCellsToPlayField(*preset.st);
    if (openAs == OpenGameAs::SolutionView) logic.EnterShowSolutionMode();
}

LibraryDriver::LibraryDriver(uint64_t seed)
    : SceneDriver(seed),
      panel(Root().AddChild("UserGamesTreePanel", Active::No).Add<UserGamesTreePanelController>(host)) {
    host.StartPlayerGame(ChainGame(), OpenGameAs::Playable);
    // The setup game is dropped from the record, so that `started` holds only what a test starts.
    host.started.clear();
}

UserGamesRequest LibraryDriver::Request() {
    const auto load = [this](GameOrList record, const std::string& path) {
        loaded = std::move(record);
        loadedPath = path;
    };
    // Reads the board when it is called, not when the request is made.
    const auto write = [this](const SaveChoice& choice) {
        lastChoice = choice;
        return GameRecordIo::Serialize(host.logic.CurrentGame(), choice.kind,
                                       host.logic.CollectStateCellsFromPlayField(), choice.msg, CurrentShareOptions());
    };
    return {.onLoaded = load, .onListLoaded = load, .jsonProvider = write};
}

void LibraryDriver::Open(UserGamesRequest request) {
    panel.Open(std::move(request));
    Step(2);
}

void LibraryDriver::DropAndAccept(const Target& from, const Target& to) {
    Drop(from, to);
    Tap("ContextBox/Ok");
}

void LibraryDriver::DropAndName(const Target& from, const Target& to, std::string_view name) {
    Drop(from, to);
    // A link on the clipboard is asked about first.
    RunUntil([this] { return IsShown("NameField"); });
    Enter("NameField", name);
    Tap("ContextBox/Ok");
}

}  // namespace vintaro::test
