// The rules engine of one game on the play field. It places the game, works out what follows from each move, and keeps
// the record in step with the board. Whatever is seen, heard or sent goes through the `RulesHost`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/cell/field_script.h"
#include "board/rules/game_event_container.h"
#include "board/rules/puzzle.h"
#include "board/rules/rules_host.h"

namespace vintaro {

struct RulesContext;

/// Why a number set cannot be put in force for the game on the board.
enum class NumberSetRefusal {
    /// The code is no set, or one whose arithmetic the kind of game cannot use.
    NotForThisKind,
    /// A cell holds a number that the set lacks.
    ValuesOutside,
    /// A target without a cell, which shows in the bar and not on the board, is a number that the set lacks.
    TargetValuesOutside,
};

class GameLogic {
public:
    /// All three must outlive the engine.
    GameLogic(FieldScript& playField, GameEventContainer& history, RulesHost& host);
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;
    ~GameLogic();

    /// Clears the field and the history, puts the game's numbers in force and places its targets and sources.
    /// The field must have been built for the game's kind. Throws `std::out_of_range` when the game holds a value that
    /// its notation cannot show, as do the three operations below that write a state or a solution.
    void SetGame(Game game);

    Game& CurrentGame() { return puzzle_.game; }
    const Game& CurrentGame() const { return puzzle_.game; }
    int CurrentTargetIndex() const { return puzzle_.currentTargetIndex; }
    bool IsShowSolutionMode() const { return puzzle_.showSolutionMode; }
    TargetingMode CreatorTargetingMode() const { return puzzle_.game.tm; }
    const NumberSystem& Numbers() const { return field_.Numbers(); }

    // Moves

    /// Processes the history's current event: to be called after every move, undo and redo that it fired.
    void ProcessEvent();
    /// Works out what follows from a cell that was written by other means than a move. Nothing while frozen.
    void ProcessCell(HexaScript& cell);
    /// Examines every cell again, after a change of settings. Nothing while frozen or while the solution is shown.
    void ReapplyPlayFieldPresentation();
    /// For the player the target when its value is already forced, else the first source; otherwise the centre.
    CellIndex GetFirstFocus() const;

    // From the record to the board and back

    /// Restores saved progress, including the targets already reached.
    void ApplyStateCellsToPlayField(const CellList& cells);
    /// Writes a solution for the editor to work on.
    void ApplySolutionCellsToPlayField(const CellList& cells) { ApplyStateCellsToPlayField(cells); }
    /// Replaces the player's cells by the game's solution, read-only. Nothing without a solution.
    void EnterShowSolutionMode();

    bool HasCompleteSolutionOnField() const;
    /// `sol` becomes the solution on the field; it is removed, and the answer is false, when there is none.
    bool CheckSolutionAndWriteToGame();
    CellList CollectStateCellsFromPlayField() const;
    bool HasStateCellsOnField() const { return !CollectStateCellsFromPlayField().empty(); }
    /// Before saving: the game gets either its solution or the player's state.
    void CaptureSolutionOrStateIntoCurrentGame();

    // The editor

    /// Rebuilds the game's sources and targets from the cells, and drops its solution.
    void SyncGameFromPlayField();
    void SetCreatorTargetingMode(TargetingMode mode);
    /// Only in `ValueOnly` mode.
    void ApplyCreatorValueOnlyTargetsFromText(std::string_view text);

    // Changing the numbers

    /// What a new representation or number set must hold: the values of all cells and of the value-only targets.
    std::vector<int> CollectPlayFieldIntegerValues() const;
    /// The representations that `ApplyRepresentation` accepts now, in menu order; only "10" for a finite set.
    std::vector<std::string> CompatibleRepresentationCodes() const;
    /// Both rewrite the cells, clear the history and answer whether the code is in force now. A code that is unknown or
    /// cannot hold the values changes nothing.
    bool ApplyRepresentation(std::string_view code);
    bool ApplyAllowedNumbers(std::string_view code);
    /// Why `ApplyAllowedNumbers` would refuse the code; none when it would take it.
    std::optional<NumberSetRefusal> RefusalOfAllowedNumbers(std::string_view code) const;
    /// For the tutorial: switches the notation and leaves the texts of the cells alone. False for an unknown code.
    bool ForceRepresentation(std::string_view code);

private:
    RulesContext Context();
    std::optional<CellIndex> GetReadyAutoFocusTarget() const;
    void PutInForce(const NumberSystem& numbers);
    void FinishGame();

    FieldScript& field_;
    GameEventContainer& history_;
    RulesHost& host_;
    Puzzle puzzle_;
};

}  // namespace vintaro
