// Switches between the games of the list that is being made in the editor, and adds and removes them.
#pragma once

namespace vintaro {

class BarsHost;
class ConfirmDialog;
class Dropdown;
class GameControllerScript;
class SceneObject;
class Tooltip;
struct Game;

class WorkingListChooser {
public:
    /// The question before a removal is built in `overlayRoot`.
    WorkingListChooser(SceneObject& zone, SceneObject& overlayRoot, GameControllerScript& game, BarsHost& host);
    WorkingListChooser(const WorkingListChooser&) = delete;
    WorkingListChooser& operator=(const WorkingListChooser&) = delete;

    /// Starts the working list when it is empty.
    void Refresh();
    /// An open question was about the game before.
    void OnGameChanged();

private:
    void OnOptionChosen(int index);
    void AddGame();
    void SwitchToSlot(int index);
    void AskToRemove();
    /// The game as it stands on the board, with its solution or else the cells filled so far.
    const Game& CaptureBoard();
    void OpenSelectedSlot();

    GameControllerScript& game_;
    BarsHost& host_;
    SceneObject& zone_;
    Dropdown& dropdown_;
    Tooltip& hint_;
    ConfirmDialog& question_;
};

}  // namespace vintaro
