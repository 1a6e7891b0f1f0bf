// The library on a scene of its own: the real panel, list play and rules engine, with a recording shell around them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/rules/game_logic.h"
#include "library/lists/game_list_session_controller.h"
#include "library/lists/game_list_working_buffer.h"
#include "library/operations/user_games_request.h"
#include "support/scene_driver.h"

namespace vintaro {
class UserGamesTreePanelController;
}

namespace vintaro::test {

/// Holds `from` until it is picked up and drags it over `to`, without letting go.
void PickUp(SceneDriver& driver, const Target& from, const Target& to);
/// The same, and lets go.
void DragOnto(SceneDriver& driver, const Target& from, const Target& to);

/// A chain up one column: `first` and 4 are given, and the target is the fifth cell.
Game ChainGame(int first = 3);
/// The three cells that solve it, in order.
CellList ChainSolution(int first = 3);
GameList ChainList(const std::vector<int>& firsts);

/// Puts a file into the library, without storing the tree.
void PutInLibrary(std::string_view path, std::string content);
/// The paths of all files, in listing order.
std::vector<std::string> LibraryFiles();

/// Places a preset on its board at once, where the shell takes a frame.
class RecordingLibraryHost final : public LibraryHost, public RulesHost {
public:
    static constexpr double kFanfareSeconds = 5;

    GameModeType GameMode() const override { return mode; }
    GameLogic* BoardLogic() override { return &logic; }
    GameListSessionController& ListPlay() override { return listPlay; }
    GameListWorkingBuffer& WorkingList() override { return workingList; }
    void StartPlayerGame(Game preset, OpenGameAs openAs) override;
    void ClearCompetition() override { inCompetition = false; }
    void DismissEndOfGameUi() override { ++dismissals; }
    void RefreshListStatus() override { ++statusRefreshes; }
    double VictoryFanfareSeconds() const override { return kFanfareSeconds; }
    void StopSfx() override {}

    GameModeType mode = GameModeType::Vozerirov;
    bool inCompetition = false;
    int dismissals = 0;
    int statusRefreshes = 0;
    std::vector<Game> started;
    OpenGameAs lastOpenedAs = OpenGameAs::Playable;

    BoardSettings settings;
    FieldScript field{FieldType::PlayField, settings};
    GameEventContainer history{field};
    GameLogic logic{field, history, *this};
    GameListSessionController listPlay{*this};
    GameListWorkingBuffer workingList;

private:
    bool IsGameOver() const override { return false; }
    bool IsFrozen() const override { return false; }
    void FocusCell(CellIndex) override {}
    void OnMoveOutcome(MoveSoundOutcome) override {}
    void OnGamePlaced() override {}
    void OnTargetsChanged() override {}
    void OnIntermediateTargetReached(const SolutionPath&) override {}
    void OnGameWon(const GameWin&) override {}
};

class LibraryDriver : public SceneDriver {
public:
    /// With `ChainGame` on the board and the panel closed.
    explicit LibraryDriver(uint64_t seed = 1);

    /// Saves the board's game as it stands, and records what is loaded.
    UserGamesRequest Request();
    void Open() { Open(Request()); }
    void Open(UserGamesRequest request);

    void Drop(const Target& from, const Target& to) { DragOnto(*this, from, to); }
    /// Drops, and accepts the form as it comes up.
    void DropAndAccept(const Target& from, const Target& to);
    /// Drops, and gives a name once it is asked for.
    void DropAndName(const Target& from, const Target& to, std::string_view name);
    std::string Message() const { return TextOf("UserGamesPage/Message"); }

    RecordingLibraryHost host;
    UserGamesTreePanelController& panel;
    std::optional<GameOrList> loaded;
    std::string loadedPath;
    std::optional<SaveChoice> lastChoice;
};

}  // namespace vintaro::test
