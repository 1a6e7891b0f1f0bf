// Plays the whole game as a player does: the real App on the test platform, against the real bundled server.
//
//     GameDriver game = GameDriver::Playing(R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})");
//     game.Enter({4, 4}, "7");
//     game.TapKey("choice.undo");
//     EXPECT_EQ(game.TextAt({4, 4}), "");
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/bundled_server.h"
#include "play/game_controller_script.h"
#include "settings/game_settings.h"
#include "shell/app.h"
#include "shell/dispatcher_script.h"
#include "support/scene_driver.h"
#include "support/test_server.h"

namespace vintaro::test {

struct GameOptions {
    /// Installations with different seeds draw different ids and puzzles.
    uint64_t seed = 1;
    /// Another driver's `server`, for a second device or player. Without one the driver starts its own.
    std::shared_ptr<TestServer> server = nullptr;
    /// Changes the settings that the installation has stored before its first start.
    std::function<void(GameSettings&)> settings = nullptr;
    /// Runs the real server program as the game's own, in its data folder, as the desktop does; `server` stays empty.
    bool bundledServer = false;
    /// The address of a server that runs elsewhere, such as in the test process that started this one; `server` stays
    /// empty.
    std::string serverUrl;
};

/// Fails the test when an exception has left a tick, handler or routine.
class GameDriver : public SceneDriver {
public:
    static constexpr std::string_view kPlayerName = "Ada";

    /// A fresh installation that has not been started.
    explicit GameDriver(const GameOptions& options = {});
    ~GameDriver() override;

    // An installation that has been started and has a game on the board.
    static GameDriver Playing(const GameOptions& options = {});
    static GameDriver Playing(std::string_view gameJson, const GameOptions& options = {});
    static GameDriver Generated(GameLogicKind kind, const GameOptions& options = {});
    /// The editor, on an empty board.
    static GameDriver Editing(GameLogicKind kind, const GameOptions& options = {});

    /// Wakes the game and runs no frame.
    void Start();
    /// Starts the game unless it is running, and goes on until a game is on the board and takes input. An installation
    /// that has never run a frame skips language, agreement and tutorial; asked for a name, it gives kPlayerName.
    void StartPlaying();
    /// Starts a fresh installation and answers language, agreement and name by taps. The tutorial is what comes next.
    void PassFirstRunScreens(std::string_view language = "English");
    /// Types the name into the screen that asks for it, and confirms.
    void GiveName(std::string_view name = kPlayerName);
    /// Throws when it does not come.
    void WaitUntilShown(const Target& target);
    /// As when the window is closed. The stored data stays.
    void Quit();
    /// Quits and starts playing again.
    void Restart();

    /// These go the dispatcher's way, without the menu, and wait for the board.
    void StartGame(NewGameRequest request);
    void StartGame(std::string_view gameJson);
    /// Generated games come in turn, so this asks for new ones until that kind is up.
    void StartGenerated(GameLogicKind kind);
    void WaitForBoard();

    /// The screen point at which a cell is shown.
    Vec2 PointOfCell(CellIndex cell) const;
    /// A key is named by its purpose: "7", "-", "OK", "Del", "Esc", "choice.undo", "choice.left", "choice.source"...
    Vec2 PointOfKey(std::string_view purpose) const;
    /// Both throw when a control covers the spot.
    void TapCell(CellIndex cell);
    void TapKey(std::string_view purpose);
    /// A button of the upper menu, such as "MenuButton"; on an upright screen through its dropdown.
    void TapUpperMenu(std::string_view button);
    /// Taps one key for each character, and confirms nothing.
    void TypeKeys(std::string_view text);
    /// Taps the cell, the keys of the text and "OK".
    void Enter(CellIndex cell, std::string_view text);
    using SceneDriver::Enter;
    /// Enters the cells in their order, in the notation of the game.
    void EnterCells(const CellList& cells);
    /// Enters the solution that the game on the board carries, as a generated one does.
    void Solve();

    const HexaScript& Cell(CellIndex cell) const;
    const HexaScript& KeyCell(std::string_view purpose) const;
    std::string TextAt(CellIndex cell) const { return Cell(cell).Text(); }
    HexaState StateAt(CellIndex cell) const { return Cell(cell).MyState; }
    std::optional<CellIndex> Focus() const { return Controller().MyUserEventMachine().FocusedCell(); }
    bool IsWon() const { return Dispatcher().MainState() == MainStateType::OuterGame; }

    DispatcherScript& Dispatcher() const { return app_.value().Dispatcher(); }
    GameControllerScript& Controller() const { return Dispatcher().GameController(); }
    GameLogic& Logic() const { return Controller().MyGameLogic(); }
    /// The live settings.
    static GameSettings& Settings() { return GameSettings::Standard(); }

    std::shared_ptr<TestServer> server;
    /// With `GameOptions::bundledServer`: the program that the game looks after. Started with the game.
    std::unique_ptr<BundledServer> bundledServer;

protected:
    void RunFrame() override;

private:
    GameDriver(const GameOptions& options, const std::function<void(GameDriver&)>& afterStart);

    void StoreSettings(const std::function<void(GameSettings&)>& change);
    void TapUncovered(Vec2 point, std::string_view what);

    std::optional<App> app_;
    std::string serverUrl_;
    bool hasRun_ = false;
};

}  // namespace vintaro::test
