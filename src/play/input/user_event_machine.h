// Turns clicks on cells and keys into edits of the focused cell, and finished edits into moves of the undo history.
// It needs no window; the game controller runs the rules engine on whatever it fires.
#pragma once

#include <optional>
#include <string>

#include "board/cell/hexa_state.h"
#include "board/rules/game_mode.h"
#include "play/input/user_event.h"

namespace vintaro {

class FieldScript;
class GameEventContainer;
class HexaScript;
class TutorialGuide;

class UserEventMachine {
public:
    class Host {
    public:
        virtual ~Host() = default;

        virtual GameModeType GameMode() const = 0;
        /// Null unless a tutorial is running.
        virtual TutorialGuide* ActiveTutorial() const = 0;
        virtual void PlayClickIfAllowed() = 0;
        virtual void OpenMainMenu() = 0;
    };

    UserEventMachine(FieldScript& playField, GameEventContainer& history, Host& host)
        : field_(playField), history_(history), host_(host) {}

    /// For a new game.
    void Init(std::optional<CellIndex> firstInFocus);

    /// Both answer whether a move, an undo or a redo was fired.
    bool ProcessUserEventCheckGameEvent(const UserEvent& event);
    bool TickChangingAutoConfirm();

    std::optional<CellIndex> FocusedCell() const { return focused_; }
    /// Refuses a disabled cell, and one that a running tutorial does not allow.
    void DoFocusPlayFieldCell(CellIndex index);
    /// Typing that is under way is neither committed nor taken back: the tutorial decides what the cell shows.
    void ClearPlayFieldFocus();

    bool IsChanging() const { return edit_.has_value(); }
    /// Gives the cell back what it held before the typing began. Nothing when nobody is typing.
    void CancelChangingAsEscape();

private:
    /// Typing into the focused cell that has not been confirmed yet.
    struct Edit {
        std::string oldText;
        HexaState oldState;
        double lastKeySeconds;
    };

    void OnCellClicked(CellIndex index);
    void OnMenuKey();
    void OnKeyWhileIdle(const ChoiceKey& key);
    void OnKeyWhileChanging(const ChoiceKey& key);

    void Type(const std::string& typed);
    void Delete();
    void WriteUnconfirmed(std::string text);
    void Confirm();
    /// Confirms typing that is under way. False when a tutorial does not allow that now.
    bool TryFinishTyping();
    void Undo();
    void Redo();
    void ToggleMark(HexaState mark);
    void ResetMark();
    void NavigateFromFocused(KeyCode arrow);

    HexaScript& Focused() const;
    bool CanEditFocusedPlayFieldCell() const;
    bool CanWriteFocusedCell() const;
    bool CanReplayMoveOn(std::optional<CellIndex> cell) const;

    FieldScript& field_;
    GameEventContainer& history_;
    Host& host_;
    std::optional<CellIndex> focused_;
    std::optional<Edit> edit_;
};

}  // namespace vintaro
