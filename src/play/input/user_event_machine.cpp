/*
 * Keeps one focused cell and at most one unconfirmed edit in it. A key goes to the idle or the
 * changing handler, depending on whether edit_ is set. Typing writes straight into the cell, while
 * edit_ holds the old text and state, so that Cancel can restore them and Confirm can hand them to
 * the history as one move. Moving the focus drops edit_ without restoring the cell, so typing must
 * be confirmed or cancelled first. A running tutorial can refuse focus, edits and replays.
 */
#include "play/input/user_event_machine.h"

#include <utility>

#include "base/runtime.h"
#include "board/cell/field_script.h"
#include "board/numbers/finite_cell_input_policy.h"
#include "board/rules/game_event_container.h"
#include "board/rules/puzzle.h"
#include "play/play_host.h"
#include "settings/game_settings.h"

namespace vintaro {

namespace {

bool IsArrow(KeyCode key) {
    return key == KeyCode::LeftArrow || key == KeyCode::RightArrow || key == KeyCode::UpArrow ||
           key == KeyCode::DownArrow;
}

/// Hexagons have no neighbour to the side, so left and right zigzag along the row.
LinkValueType DirectionOf(KeyCode arrow, GridShape shape, int column) {
    if (arrow == KeyCode::UpArrow) return LinkValueType::Up;
    if (arrow == KeyCode::DownArrow) return LinkValueType::Down;

    const bool left = arrow == KeyCode::LeftArrow;
    if (shape == GridShape::Square) return left ? LinkValueType::Left : LinkValueType::Right;
    // Even columns step up and odd ones down, so the path stays level: going right from column 2,
    // UpRight leads to 3 and DownRight to 4. The bit test also holds for negative columns, where a
    // remainder of -1 would not equal 1.
    if ((column & 1) != 0) return left ? LinkValueType::DownLeft : LinkValueType::DownRight;
    return left ? LinkValueType::UpLeft : LinkValueType::UpRight;
}

}  // namespace

// Clearing first matters even if the new game starts on the same index, because
// DoFocusPlayFieldCell ignores the cell already in focus and would leave the old edit standing.
void UserEventMachine::Init(std::optional<CellIndex> firstInFocus) {
    ClearPlayFieldFocus();
    if (firstInFocus) DoFocusPlayFieldCell(*firstInFocus);
}

bool UserEventMachine::ProcessUserEventCheckGameEvent(const UserEvent& event) {
    if (const TutorialGuide* tutorial = host_.ActiveTutorial()) {
        // Focus goes to the awaited cell before the event is handled, so that a key is applied
        // there. If it has the focus already, nothing changes and typing goes on.
        if (const auto awaited = tutorial->TryGetRecValTarget()) DoFocusPlayFieldCell(*awaited);
    }

    if (const auto* cell = std::get_if<CellIndex>(&event)) {
        // Cells and the menu key come before the edit check, so they work with no cell in focus.
        // The handlers below rely on that check, because Focused() needs a focus.
        OnCellClicked(*cell);
    } else if (const auto& key = std::get<ChoiceKey>(event); key.code == KeyCode::M) {
        OnMenuKey();
    } else if (CanEditFocusedPlayFieldCell()) {
        if (edit_) {
            OnKeyWhileChanging(key);
        } else {
            OnKeyWhileIdle(key);
        }
    }
    return history_.CheckEventIsFired();
}

bool UserEventMachine::TickChangingAutoConfirm() {
    if (!edit_ || FiniteCellInputPolicy::SkipIdleAutoConfirm(field_.Numbers().Set())) return false;

    const int timeoutMs = GameSettings::Standard().ChangingInputAutoConfirmMilliseconds;
    const double idleMs = (Now::Seconds() - edit_->lastKeySeconds) * kMsPerSecond;
    // A timeout of zero or less turns auto-confirm off. If a tutorial bars the cell, the edit
    // stays open and a later tick tries again.
    if (timeoutMs <= 0 || idleMs < timeoutMs || !CanEditFocusedPlayFieldCell()) return false;

    Confirm();
    return history_.CheckEventIsFired();
}

void UserEventMachine::DoFocusPlayFieldCell(CellIndex index) {
    const HexaScript* cell = field_.GetObj(index);
    // Refusing the cell already in focus also protects its open edit, which ClearPlayFieldFocus
    // would drop.
    if (cell == nullptr || index == focused_ || cell->MyState == HexaState::Disabled) return;
    const TutorialGuide* tutorial = host_.ActiveTutorial();
    if (tutorial != nullptr && !tutorial->AllowsEditingCell(index)) return;

    ClearPlayFieldFocus();
    focused_ = index;
    host_.PlayClickIfAllowed();
}

void UserEventMachine::ClearPlayFieldFocus() {
    focused_.reset();
    edit_.reset();
}

void UserEventMachine::CancelChangingAsEscape() {
    if (!edit_) return;
    // Nothing is fired, so the history never learns of cancelled typing. The focus stays.
    Focused().SetText(edit_->oldText);
    Focused().MyState = edit_->oldState;
    edit_.reset();
}

void UserEventMachine::OnCellClicked(CellIndex index) {
    if (TryFinishTyping()) DoFocusPlayFieldCell(index);
}

void UserEventMachine::OnMenuKey() {
    if (!TryFinishTyping()) return;
    host_.PlayClickIfAllowed();
    host_.OpenMainMenu();
}

bool UserEventMachine::TryFinishTyping() {
    if (edit_ && CanEditFocusedPlayFieldCell()) Confirm();
    // Confirm ends the edit on both of its paths, so an edit still open here means that the cell
    // may not be edited now.
    return !edit_;
}

void UserEventMachine::OnKeyWhileIdle(const ChoiceKey& key) {
    if (!key.typed.empty()) {
        if (CanWriteFocusedCell()) Type(key.typed);
    } else if (key.code == KeyCode::Delete) {
        if (CanWriteFocusedCell()) Delete();
    } else if (IsArrow(key.code)) {
        NavigateFromFocused(key.code);
    } else if (key.code == KeyCode::PageUp) {
        Undo();
    } else if (key.code == KeyCode::PageDown) {
        Redo();
    } else if (key.code == KeyCode::S) {
        ToggleMark(HexaState::Source);
    } else if (key.code == KeyCode::T) {
        ToggleMark(HexaState::Target);
    } else if (key.code == KeyCode::R) {
        ResetMark();
    }
}

void UserEventMachine::OnKeyWhileChanging(const ChoiceKey& key) {
    // No CanWriteFocusedCell check is needed, since an edit opens only after OnKeyWhileIdle has
    // made it. PageUp and PageDown mean undo and redo when idle, but cancel and confirm here.
    if (!key.typed.empty()) {
        Type(key.typed);
    } else if (key.code == KeyCode::Delete) {
        Delete();
    } else if (IsArrow(key.code)) {
        // Confirm before moving: the change of focus drops edit_, and the typed text would stay in
        // the cell without a move in the history.
        Confirm();
        NavigateFromFocused(key.code);
    } else if (key.code == KeyCode::PageUp || key.code == KeyCode::Escape) {
        CancelChangingAsEscape();
    } else if (key.code == KeyCode::PageDown || key.code == KeyCode::Return) {
        Confirm();
    }
}

void UserEventMachine::Type(const std::string& typed) {
    const NumberSystem& numbers = field_.Numbers();
    const HexaScript& cell = Focused();
    const bool isLeadingZero = typed == "0" && cell.Text().empty();
    if (isLeadingZero && numbers.SignMode() == NumberSignMode::PositiveOnly) return;

    // The first key replaces what the cell held.
    WriteUnconfirmed(numbers.SanitizeTyping(edit_ ? cell.Text() + typed : typed));
    // The reference already shows the text just written, so the policy judges the new content.
    if (FiniteCellInputPolicy::ShouldAutoConfirmAfterTyping(numbers.Set(), cell.Text())) Confirm();
}

void UserEventMachine::Delete() {
    WriteUnconfirmed({});
}

void UserEventMachine::WriteUnconfirmed(std::string text) {
    HexaScript& cell = Focused();
    // Saved on the first key only, and before the cell is overwritten. Saving on later keys would
    // record half-typed text and the state Changing as the old values.
    if (!edit_) edit_ = Edit{.oldText = cell.Text(), .oldState = cell.MyState, .lastKeySeconds = 0};
    edit_->lastKeySeconds = Now::Seconds();
    cell.SetText(std::move(text));
    cell.MyState = HexaState::Changing;
    host_.PlayClickIfAllowed();
}

void UserEventMachine::Confirm() {
    const NumberSystem& numbers = field_.Numbers();
    HexaScript& cell = Focused();
    // Needs an open edit. Incomplete text is judged before CommitTyping and taken back without a
    // move.
    if (FiniteCellInputPolicy::ShouldCancelIncompleteLeave(numbers.Set(), cell.Text())) {
        CancelChangingAsEscape();
        return;
    }
    cell.SetText(numbers.CommitTyping(cell.Text()));
    if (FiniteCellInputPolicy::ShouldMarkErrorOnCommit(numbers.Set(), cell.Text())) cell.MyState = HexaState::Error;
    // The event needs the old values, so edit_ is reset only afterwards. Unless marked Error, the
    // cell is still in state Changing when the event fires.
    history_.FireNewEvent(cell, edit_->oldText, edit_->oldState);
    edit_.reset();
}

void UserEventMachine::Undo() {
    // Read before the undo, which may leave the history pointing at another move. An empty answer
    // fails CanReplayMoveOn, so the dereference below is sound.
    const std::optional<CellIndex> cell = history_.CellToUndo();
    if (!CanReplayMoveOn(cell)) return;
    history_.UndoGameEvent();
    DoFocusPlayFieldCell(*cell);
}

void UserEventMachine::Redo() {
    const std::optional<CellIndex> cell = history_.CellToRedo();
    if (!CanReplayMoveOn(cell)) return;
    history_.RedoGameEvent();
    DoFocusPlayFieldCell(*cell);
}

void UserEventMachine::ToggleMark(HexaState mark) {
    HexaScript& cell = Focused();
    const HexaState oldState = cell.MyState;
    // Target is tested as a group, so a cell in any target state is cleared, not marked again.
    // Marking a Source cell as Target replaces the mark in a single event.
    const bool isMarked = mark == HexaState::Target ? IsAnyTargetState(oldState) : oldState == mark;
    cell.MyState = isMarked ? HexaState::None : mark;
    history_.FireNewEvent(cell, oldState);
    host_.PlayClickIfAllowed();
}

void UserEventMachine::ResetMark() {
    // The copy keeps the second test on the state before the first toggle, so at most one event
    // fires. Without a mark nothing happens.
    const HexaState state = Focused().MyState;
    if (IsAnyTargetState(state)) ToggleMark(HexaState::Target);
    if (state == HexaState::Source) ToggleMark(HexaState::Source);
}

void UserEventMachine::NavigateFromFocused(KeyCode arrow) {
    const HexaScript& cell = Focused();
    // At the edge there is no neighbour and the focus stays; a disabled neighbour is refused by
    // DoFocusPlayFieldCell and not skipped.
    if (const HexaScript* neighbour = cell.Neighbour(DirectionOf(arrow, field_.Grid().Shape(), cell.X()))) {
        DoFocusPlayFieldCell(neighbour->Index());
    }
}

HexaScript& UserEventMachine::Focused() const {
    return *field_.GetObj(focused_.value());
}

bool UserEventMachine::CanEditFocusedPlayFieldCell() const {
    const TutorialGuide* tutorial = host_.ActiveTutorial();
    return focused_ && (tutorial == nullptr || tutorial->AllowsEditingCell(*focused_));
}

bool UserEventMachine::CanWriteFocusedCell() const {
    return !Focused().IsReadOnly() || host_.GameMode() == GameModeType::Dorivovada;
}

bool UserEventMachine::CanReplayMoveOn(std::optional<CellIndex> cell) const {
    const Puzzle* puzzle = field_.CurrentPuzzle();
    if (!cell || (puzzle != nullptr && puzzle->showSolutionMode)) return false;
    // A tutorial's earlier answers are part of its picture by now.
    const TutorialGuide* tutorial = host_.ActiveTutorial();
    // The cell is known to be set here, so a tutorial that awaits no answer compares unequal and
    // blocks the replay.
    return tutorial == nullptr || tutorial->TryGetRecValTarget() == cell;
}

}  // namespace vintaro
