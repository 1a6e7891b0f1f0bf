/*
 * Runs one game on the field: it places the record, has each move's consequences worked out,
 * detects the win and writes the board back into the record. The rules themselves live in free
 * functions, which get the field, the puzzle and the host through `Context()`. The field, the
 * history and the record share one number system, so changing it has to rewrite the cells, empty
 * the history and update the record together. `SetGame` comes first; after that, `ProcessEvent`
 * follows each change that the history has fired.
 */
#include "board/rules/game_logic.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "board/rules/board_audit.h"
#include "board/rules/creator_targeting.h"
#include "board/rules/editor_sync.h"
#include "board/rules/game_placement.h"
#include "board/rules/moves.h"
#include "board/rules/score_award.h"
#include "board/rules/solution_capture.h"
#include "board/rules/targets.h"

namespace vintaro {

GameLogic::GameLogic(FieldScript& playField, GameEventContainer& history, RulesHost& host)
    : field_(playField), history_(history), host_(host) {
    // The field keeps a pointer to this member, which is why the engine cannot be copied and why
    // the destructor takes the pointer back.
    field_.SetCurrentPuzzle(&puzzle_);
}

GameLogic::~GameLogic() {
    // The next game's engine may have taken the field over already.
    if (field_.CurrentPuzzle() == &puzzle_) field_.SetCurrentPuzzle(nullptr);
}

RulesContext GameLogic::Context() {
    return {field_, puzzle_, host_};
}

// A game of the wrong kind throws before the board, the history or the current puzzle is touched.
void GameLogic::SetGame(Game game) {
    if (game.LogicKind() != field_.Kind())
        throw std::invalid_argument("The play field is of another kind than the game");
    game.tm = game.TargetingModeResolved();
    // The set is settled before the notation, since `Numbers()` on the next step is built from the
    // game's own codes.
    game.n = NumberSet::SanitizeCodeForLogic(game.n, game.LogicKind());
    // A finite set is played in decimal; another notation might not hold all its elements when the game is saved.
    game.r = game.Numbers().Representation().Code;
    // Replacing the whole puzzle also resets the current target and the solution mode. The object
    // stays at its address, so the field's pointer remains valid.
    puzzle_ = Puzzle{std::move(game)};

    history_.Init();
    field_.ResetHexas();
    // The numbers must be in force before `PlaceTask` writes any value, as the cells show values
    // in the field's notation.
    field_.SetNumbers(puzzle_.game.Numbers());
    PlaceTask(Context());
    host_.OnGamePlaced();
}

void GameLogic::ProcessEvent() {
    // A copy, so the event stays as it was even if processing alters the history.
    const std::optional<GameEvent> event = history_.CurrentGameEvent();
    if (!event || host_.IsGameOver() || IsShowSolutionMode()) return;
    const bool editing = host_.GameMode() == GameModeType::Dorivovada;
    // Comes before the frozen check: in the editor the record follows a marked source or target
    // even while the rules are frozen. Changes of value alone are not synced at this point.
    if (editing && event->EventType() == GameEventType::STATE_CHANGED) SyncGameFromPlayField();
    if (host_.IsFrozen()) return;

    if (history_.LastMutationWasUndoRedo()) {
        // Undo and redo take their own path and report no move outcome to the host. The check for
        // a win below still applies to them, as a redo can complete the solution again.
        ProcessUndoRedo(Context(), history_);
    } else if (const auto sound = ProcessMove(Context(), history_, *event); sound != MoveSoundOutcome::None) {
        host_.OnMoveOutcome(sound);
    }

    if (!editing && HasCompleteSolutionOnField()) {
        FinishGame();
    } else if (const std::optional<CellIndex> target = GetReadyAutoFocusTarget()) {
        host_.FocusCell(*target);
    }
}

// Expects a complete solution on the field, as `ProcessEvent` has just checked: the last target's
// cell is dereferenced without a test.
void GameLogic::FinishGame() {
    Game& game = puzzle_.game;
    const int last = game.TargetCount() - 1;
    HexaScript& reached = *GetTargetCell(field_, game, last);
    GameWin win{CalculatePathOfTargetCell(field_, reached), GetAllTargetCells(field_, game)};

    const int cUser = win.path.complexity;
    // `ResolveCBest` gets the game before `gv` is updated below, so this win does not count as its
    // own yardstick.
    win.points = ScoreAward::ComputePoints(ScoreAward::ResolveCBest(game, cUser), cUser, game.HasRequiredTargetValue(),
                                           game.HasTargetLocation());
    // Keeps the lowest complexity reached: with `gv` 12, a solution of 9 lowers it to 9 and one of
    // 15 leaves 12. Without a `gv`, the player's own complexity is taken.
    game.gv = std::min(game.gv.value_or(cUser), cUser);
    CheckSolutionAndWriteToGame();
    // A target without a position gets its mark only now that a cell has reached it. The solution
    // is captured first, from the states as the player left them.
    if (!game.HasTargetLocation(last) && reached.IsEditable()) reached.MyState = HexaState::Target;
    host_.OnGameWon(win);
}

void GameLogic::ProcessCell(HexaScript& cell) {
    if (!host_.IsFrozen()) RecheckCell(Context(), cell);
}

void GameLogic::ReapplyPlayFieldPresentation() {
    if (host_.IsFrozen() || IsShowSolutionMode()) return;
    for (HexaScript& cell : field_.Cells()) cell.CheckMyStatus();
    Reground(Context(), Cascade::Run);
    SettleTargets(Context(), BoardChange::Setup);
}

std::optional<CellIndex> GameLogic::GetReadyAutoFocusTarget() const {
    const bool playing = host_.GameMode() == GameModeType::Vozerirov && !IsShowSolutionMode();
    // `IsTargetReady` has to agree before the target list is indexed. A ready target without a
    // position still gives no focus.
    if (!playing || !IsTargetReady(field_, puzzle_.game, CurrentTargetIndex())) return std::nullopt;
    return puzzle_.game.t[CurrentTargetIndex()].position;
}

CellIndex GameLogic::GetFirstFocus() const {
    if (const std::optional<CellIndex> target = GetReadyAutoFocusTarget()) return *target;
    const CellList& sources = puzzle_.game.s;
    // `GetObj` guards against a first source that has no cell on this field; the focus then goes
    // to the centre, as it does in the editor.
    if (host_.GameMode() == GameModeType::Vozerirov && !sources.empty() && field_.GetObj(sources.front().Index())) {
        return sources.front().Index();
    }
    return field_.Grid().GetTruncatedCenterIdx();
}

void GameLogic::ApplyStateCellsToPlayField(const CellList& cells) {
    PlaceEditableCells(Context(), cells);
}

void GameLogic::EnterShowSolutionMode() {
    const std::optional<CellList>& solution = puzzle_.game.sol;
    if (solution && !solution->empty()) ShowSolution(Context(), *solution);
}

bool GameLogic::HasCompleteSolutionOnField() const {
    return vintaro::HasCompleteSolutionOnField(field_, puzzle_.game);
}

bool GameLogic::CheckSolutionAndWriteToGame() {
    puzzle_.game.sol = CaptureSolution(field_, puzzle_.game);
    return puzzle_.game.sol.has_value();
}

CellList GameLogic::CollectStateCellsFromPlayField() const {
    return CaptureState(field_, puzzle_.game);
}

void GameLogic::CaptureSolutionOrStateIntoCurrentGame() {
    // Stripping first removes the old state in every outcome, also when the field holds neither a
    // solution nor any state cells.
    puzzle_.game.StripState();
    if (!CheckSolutionAndWriteToGame() && HasStateCellsOnField()) puzzle_.game.st = CollectStateCellsFromPlayField();
}

void GameLogic::SyncGameFromPlayField() {
    SyncGameFromField(field_, puzzle_.game);
}

void GameLogic::SetCreatorTargetingMode(TargetingMode mode) {
    ChangeTargetingMode(field_, puzzle_.game, mode);
    // The change of mode can alter the target list, so the old index might no longer fit it.
    puzzle_.currentTargetIndex = 0;
}

void GameLogic::ApplyCreatorValueOnlyTargetsFromText(std::string_view text) {
    if (CreatorTargetingMode() != TargetingMode::ValueOnly) return;
    puzzle_.game.t = CreatorTargeting::ToValueOnlyTargets(CreatorTargeting::ParseCommaSeparatedValues(text, Numbers()));
    puzzle_.game.StripSolution();
}

std::vector<int> GameLogic::CollectPlayFieldIntegerValues() const {
    std::vector<int> values;
    for (const HexaScript& cell : field_.Cells()) {
        if (const std::optional<int> value = cell.GetValue()) values.push_back(*value);
    }
    for (const GameTarget& target : puzzle_.game.t) {
        // Only targets without a position add their value; for the others just the number in the
        // cell counts. Duplicates stay in the list.
        if (!target.position && target.value) values.push_back(*target.value);
    }
    return values;
}

std::vector<std::string> GameLogic::CompatibleRepresentationCodes() const {
    if (Numbers().Set().IsFinite()) return {std::string(NumberRepresentation::CodeDecimal)};
    return NumberRepresentation::GetCodesCompatibleWith(
        CollectPlayFieldIntegerValues(), Numbers().Representation().Code, !Numbers().AllowsComplementRepresentations());
}

bool GameLogic::ApplyRepresentation(std::string_view code) {
    const NumberRepresentation::Spec* spec = NumberRepresentation::TryGet(code);
    if (!spec || Numbers().Set().IsFinite()) return false;
    // Compares addresses: a code for the notation already in force succeeds at once, and the
    // history survives.
    if (spec == &Numbers().Representation()) return true;
    const std::vector<std::string> compatible = CompatibleRepresentationCodes();
    if (std::ranges::find(compatible, spec->Code) == compatible.end()) return false;

    PutInForce(NumberSystem(Numbers().Set(), *spec));
    ReapplyPlayFieldPresentation();
    return true;
}

namespace {

/// Only "Z" has complement forms, so whichever way the set changes, the plain form of the base is left.
NumberSystem WithPlainRepresentation(const NumberSetSpec& set, const NumberSystem& current) {
    return {set, NumberRepresentation::Get(NumberRepresentation::ToStandardRadixCode(current.Representation().Code))};
}

}  // namespace

std::optional<NumberSetRefusal> GameLogic::RefusalOfAllowedNumbers(std::string_view code) const {
    const std::optional<NumberSetSpec> set = NumberSet::TryParse(code);
    // If sanitizing turns the code into another one, this kind of game cannot use the set.
    if (!set || set->Code != NumberSet::SanitizeCodeForLogic(code, field_.Kind())) {
        return NumberSetRefusal::NotForThisKind;
    }
    if (*set == Numbers().Set()) return std::nullopt;
    const NumberSystem numbers = WithPlainRepresentation(*set, Numbers());
    const auto isAllowed = [&](int value) { return numbers.IsAllowedCellValue(value); };
    for (const HexaScript& cell : field_.Cells()) {
        const std::optional<int> value = cell.GetValue();
        if (value && !isAllowed(*value)) return NumberSetRefusal::ValuesOutside;
    }
    // The cells have passed by now, so a failure in the combined list can only come from a target
    // without a cell. Checking them first makes a value found in both places count as
    // `ValuesOutside`.
    if (!std::ranges::all_of(CollectPlayFieldIntegerValues(), isAllowed)) return NumberSetRefusal::TargetValuesOutside;
    return std::nullopt;
}

bool GameLogic::ApplyAllowedNumbers(std::string_view code) {
    if (RefusalOfAllowedNumbers(code)) return false;
    // `value()` cannot throw here, because a code that does not parse was refused above.
    const NumberSetSpec set = NumberSet::TryParse(code).value();
    if (set == Numbers().Set()) return true;
    PutInForce(WithPlainRepresentation(set, Numbers()));
    // The values stay, but the arithmetic is another: lines that held may now be broken, and the other way round.
    AuditFilledCells(field_, {});
    Reground(Context(), Cascade::Run);
    SettleTargets(Context(), BoardChange::Setup);
    return true;
}

// The caller must have checked that the new numbers can hold the values on the board.
void GameLogic::PutInForce(const NumberSystem& numbers) {
    // Read before the switch, because a cell's text is interpreted in the field's current
    // notation: "10" is ten in decimal but would be sixteen in base 16. The list follows the order
    // of `Cells()`, and `Ordinal()` finds each value again. Empty cells are not rewritten.
    std::vector<std::optional<int>> values;
    for (const HexaScript& cell : field_.Cells()) values.push_back(cell.GetValue());
    field_.SetNumbers(numbers);
    for (HexaScript& cell : field_.Cells()) {
        if (values[cell.Ordinal()]) cell.SetValue(values[cell.Ordinal()]);
    }
    // The history holds texts, which would come back as other numbers.
    history_.Init();

    Game& game = puzzle_.game;
    game.r = numbers.Representation().Code;
    game.n = numbers.Set().Code;
    // The state that the game was loaded with may still hold values that have since left the board.
    if (game.st)
        std::erase_if(*game.st, [&](const CellValue& cell) { return !numbers.IsAllowedCellValue(cell.value); });
    // Runs last, so that the editor's record is rebuilt from the rewritten cells and under the new
    // codes.
    if (host_.GameMode() == GameModeType::Dorivovada) SyncGameFromPlayField();
}

bool GameLogic::ForceRepresentation(std::string_view code) {
    const NumberRepresentation::Spec* spec = NumberRepresentation::TryGet(code);
    if (!spec) return false;
    // Unlike `PutInForce`, this saves no values and keeps the history, so the same texts now stand
    // for other numbers. Neither the lines nor the targets are examined again here.
    field_.SetNumbers(NumberSystem(Numbers().Set(), *spec));
    puzzle_.game.r = Numbers().Representation().Code;
    return true;
}

}  // namespace vintaro
