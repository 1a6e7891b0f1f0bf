// The game controller's road from a touch to the rules engine.
#include "play/field/play_field_view.h"
#include "play/game_controller_script.h"
#include "play/input/input_state.h"
#include "play/play_host.h"
#include "scene/camera.h"

namespace vintaro {

void GameControllerScript::TickPlayFieldGestures(const InputState& input) {
    if (IsGameOver() || input.takenByUi) return;
    PlayFieldView& view = playField_.View();

    switch (PlayFieldGestureClassifier::Classify(input.touchCount, view.Scale(), view.AllowUserGestures())) {
        case PlayFieldGestureKind::Pan: {
            const Vec2 finger = Camera::ScreenToWorld(input.pos0);
            // Both ends of the movement go through the camera, so that their difference is in
            // world units, as ApplyPan expects.
            const Vec2 before = Camera::ScreenToWorld(input.pos0 - input.panDeltaScreen);
            // What counts is where the finger is now, not where it went down: the board stands
            // still while the finger is over the key pad.
            if (!choiceField_.Covers(finger)) view.ApplyPan(finger - before);
            break;
        }
        case PlayFieldGestureKind::Pinch: {
            const Vec2 centroid = Camera::ScreenToWorld(input.pinchCentroid);
            if (!choiceField_.Covers(centroid)) view.ApplyPinch(input.pinchScaleFactor, centroid);
            break;
        }
        case PlayFieldGestureKind::None:
            break;
    }
}

void GameControllerScript::ProcessEvent(const InputState& input) {
    if (IsGameOver()) return;
    const std::optional<UserEvent> event = UpdateUserInputCheckEvent(input);
    // A true answer means that a move is complete. ProcessFiredMove then takes it from the history
    // with value(), which throws if there is none.
    if (event && userEventMachine_.ProcessUserEventCheckGameEvent(*event)) ProcessFiredMove();
}

void GameControllerScript::TickChangingAutoConfirm() {
    // A move can also be completed without an event in this frame, and takes the same path from
    // there.
    if (!IsGameOver() && userEventMachine_.TickChangingAutoConfirm()) ProcessFiredMove();
}

std::optional<UserEvent> GameControllerScript::UpdateUserInputCheckEvent(const InputState& input) const {
    if (!input.derClick0 || input.takenByUi) return std::nullopt;

    const Vec2 world = Camera::ScreenToWorld(input.lastDownPos0);
    // The key pad is asked first and wins where it overlaps the board. Its answer is final: a
    // point on the pad that hits no key does not fall through to a cell.
    if (choiceField_.Covers(world)) return choiceField_.KeyAt(world);
    return playField_.CellAt(world);
}

void GameControllerScript::ProcessFiredMove() {
    // Copied out before the rules run, so that the tutorial hears of the cell of this move
    // whatever ProcessEvent does to the history.
    const CellIndex cell = history_.CurrentGameEvent().value().Cell;
    gameLogic_.ProcessEvent();
    NotifyTutorialAfterCommit(cell);
    // Fired after the tutorial has had its say, so that listeners see the board with any cells it
    // has rewritten.
    NumbersChanged.Fire();
}

void GameControllerScript::NotifyTutorialAfterCommit(CellIndex cell) {
    TutorialGuide* tutorial = ActiveTutorial();
    if (tutorial == nullptr) return;
    // A copy, since the script may answer by rewriting the cell.
    const std::string text = playField_.Script().GetObj(cell)->Text();
    tutorial->NotifyCellCommitted(cell, text);
}

}  // namespace vintaro
