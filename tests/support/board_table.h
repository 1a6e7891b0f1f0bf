// A game on a board without a screen: makes moves the way the play screen does, and notes what the engine reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/rules/game_logic.h"

namespace vintaro::test {

// Plays a game through the real field, history and rules, standing in as the host the rules report
// to. Each move changes a cell, records the change in the history and then lets the rules process
// it at once, so results can be read right after the call. Reports are kept in the public members
// below.
class BoardTable final : public RulesHost {
public:
    /// Places the game and, when it has one, its saved state.
    explicit BoardTable(const Game& game, const BoardSettings& settings = {},
                        GameModeType mode = GameModeType::Vozerirov)
        : settings(settings), mode(mode) {
        // The field takes the shape of the game's logic before the game is placed on it; saved
        // cells go on last, over the placed task.
        field.Init(game.LogicKind());
        logic.SetGame(game);
        if (game.st) logic.ApplyStateCellsToPlayField(*game.st);
    }
    explicit BoardTable(std::string_view json, const BoardSettings& settings = {},
                        GameModeType mode = GameModeType::Vozerirov)
        : BoardTable(Game::FromJson(json), settings, mode) {}

    HexaScript& At(CellIndex index) { return *field.GetObj(index); }
    const std::string& TextAt(CellIndex index) { return At(index).Text(); }
    HexaState StateAt(CellIndex index) { return At(index).MyState; }

    // The old text and state are taken before the cell changes, as the history needs them for
    // undo. The cell is left in Changing for the rules to judge.
    void Enter(CellIndex index, std::string text) {
        HexaScript& cell = At(index);
        const CellSnapshot before = CellSnapshot::Of(cell);
        cell.SetText(std::move(text));
        cell.MyState = HexaState::Changing;
        history.FireNewEvent(cell, before.Text, before.State);
        Process();
    }
    // `std::exchange` sets the new state and hands the old one to the history in one step.
    void Mark(CellIndex index, HexaState state) {
        HexaScript& cell = At(index);
        history.FireNewEvent(cell, std::exchange(cell.MyState, state));
        Process();
    }
    void Undo() {
        history.UndoGameEvent();
        Process();
    }
    void Redo() {
        history.RedoGameEvent();
        Process();
    }

    /// The game as it is saved now.
    std::string Save() {
        logic.CaptureSolutionOrStateIntoCurrentGame();
        return logic.CurrentGame().ToJson();
    }

    GameModeType GameMode() const override { return mode; }
    // Follows from the recorded win, which no method here clears, so an undo afterwards leaves the
    // game over.
    bool IsGameOver() const override { return win.has_value(); }
    bool IsFrozen() const override { return frozen; }
    void FocusCell(CellIndex cell) override { focused = cell; }
    void OnMoveOutcome(MoveSoundOutcome outcome) override { sounds.push_back(outcome); }
    void OnGamePlaced() override {}
    void OnTargetsChanged() override { shownTarget = logic.CurrentTargetIndex(); }
    void OnIntermediateTargetReached(const SolutionPath& path) override { blinks.push_back(path.target); }
    void OnGameWon(const GameWin& gameWin) override { win = gameWin; }

    BoardSettings settings;
    GameModeType mode;
    bool frozen = false;

    std::optional<CellIndex> focused;
    std::vector<MoveSoundOutcome> sounds;
    int shownTarget = 0;
    std::vector<CellIndex> blinks;
    std::optional<GameWin> win;

    // Members are built in this order: the history needs the field, and the rules need both.
    FieldScript field{FieldType::PlayField, settings};
    GameEventContainer history{field};
    GameLogic logic{field, history, *this};

private:
    // The rules run only if the history reports an event, so the event has to be recorded first.
    void Process() {
        if (history.CheckEventIsFired()) logic.ProcessEvent();
    }
};

}  // namespace vintaro::test
