// The play screen. It owns the board, the key pad, the rules engine and the undo history, takes the player's clicks
// from the one to the other, and is where other screens change what the board shows.
#pragma once

#include <optional>
#include <string_view>

#include "base/event.h"
#include "board/rules/game_event_container.h"
#include "board/rules/game_logic.h"
#include "board/rules/rules_host.h"
#include "play/end_of_game/end_of_game_display.h"
#include "play/field/choice_field.h"
#include "play/field/play_backdrop.h"
#include "play/field/play_field.h"
#include "play/input/user_event_machine.h"
#include "scene/component.h"

namespace vintaro {

class InputState;
class PlayHost;
struct NewGameRequest;

class GameControllerScript final : public Component, private RulesHost, private UserEventMachine::Host {
public:
    /// Has no game before `Init`. The end-of-game bar becomes a sibling of `object`.
    GameControllerScript(SceneObject& object, PlayHost& host, GameAudioController& audio);

    /// Ends the game on the board and sets up the next. Throws for a preset that cannot be placed, and must then be
    /// called again.
    void Init(const NewGameRequest& request);

    // Called by the dispatcher in this order, in every frame in which play input is open.

    void TickPlayFieldGestures(const InputState& input);
    void ProcessEvent(const InputState& input);
    void TickChangingAutoConfirm();

    // For the bars, the menu and the settings.

    /// Both cancel typing, and answer whether the code is in force now.
    bool ApplyRepresentation(std::string_view code);
    bool ApplyAllowedNumbers(std::string_view code);
    void EnterShowSolutionMode();
    /// Takes back unconfirmed typing, before the board is read or rewritten.
    void CancelTyping() { userEventMachine_.CancelChangingAsEscape(); }
    void RefreshChoiceFieldFromSettings();
    void RefreshPlayFieldFromSettings();
    void RefreshChoiceFieldLabels() { choiceField_.RefreshLabels(); }
    /// Ends the fanfare, the animations and the new-game bar.
    void StopEndOfGameSequence();
    bool IsEndOfGameOverlayOpen() const;
    /// Shows the new-game bar again over a finished board, when a screen that closed it gives the board back.
    void ReopenEndOfGameBar();

    // For the tutorial.

    /// The guide must stay alive until it is replaced; null is none.
    void SetTutorialGuide(TutorialGuide* guide) { tutorial_ = guide; }
    bool ForceTutorialRepresentation(std::string_view code);
    /// "edit", in any case, is the editor; anything else is player mode.
    void ApplyTutorialMode(std::string_view mode);
    void SetPlayFieldUserGesturesAllowed(bool allowed);
    void SetFocusLensVisible(bool visible) { playField_.SetFocusLensVisible(visible); }

    GameModeType GameMode() const override;
    FieldSessionMode CurrentFieldSessionMode() const { return sessionMode_; }
    /// Null unless a tutorial is running.
    TutorialGuide* ActiveTutorial() const override;

    /// These last as long as the controller. Cells last for one game, and are drawn as they are at the end of a frame.
    GameLogic& MyGameLogic() { return gameLogic_; }
    const GameLogic& MyGameLogic() const { return gameLogic_; }
    UserEventMachine& MyUserEventMachine() { return userEventMachine_; }
    FieldScript& PlayFieldScript() { return playField_.Script(); }
    const PlayField& Board() const { return playField_; }
    const ChoiceField& KeyPad() const { return choiceField_; }

    // What the bars around the board have to show anew.

    /// Another game is on the board, or the mode has changed: everything.
    Event<> GameChanged;
    /// The target chip.
    Event<> TargetsChanged;
    /// The representation, the number set or the values on the board, which limit the choice of both.
    Event<> NumbersChanged;
    /// `StopEndOfGameSequence` has run, as it also does before every new game.
    Event<> EndOfGameStopped;

private:
    void OnEnable() override;
    void OnScreenResized() override;
    void LateTick() override;

    bool IsGameOver() const override;
    bool IsFrozen() const override { return ActiveTutorial() != nullptr; }
    void FocusCell(CellIndex cell) override { userEventMachine_.DoFocusPlayFieldCell(cell); }
    void OnMoveOutcome(MoveSoundOutcome outcome) override;
    void OnGamePlaced() override { RefreshChoiceFieldFromSettings(); }
    void OnTargetsChanged() override { TargetsChanged.Fire(); }
    void OnIntermediateTargetReached(const SolutionPath& path) override { endOfGame_.ShowTargetReached(path); }
    void OnGameWon(const GameWin& win) override;
    void PlayClickIfAllowed() override;
    void OpenMainMenu() override;

    void PlaceReceivedBoard(const NewGameRequest& request);
    void PrepareBoardForTutorial();
    void ApplyFieldSessionColors(FieldSessionMode mode);
    void OnNewGameFromEndOfGame();

    std::optional<UserEvent> UpdateUserInputCheckEvent(const InputState& input) const;
    void ProcessFiredMove();
    void NotifyTutorialAfterCommit(CellIndex cell);
    /// Passes on whether the change was accepted.
    bool AfterNumbersChange(bool accepted);

    PlayHost& host_;
    GameAudioController& audio_;
    TutorialGuide* tutorial_ = nullptr;
    FieldSessionMode sessionMode_ = FieldSessionMode::GeneratedPlay;

    PlayBackdrop backdrop_;
    PlayField playField_;
    ChoiceField choiceField_;
    GameEventContainer history_;
    GameLogic gameLogic_;
    UserEventMachine userEventMachine_;
    EndOfGameDisplay endOfGame_;
};

}  // namespace vintaro
