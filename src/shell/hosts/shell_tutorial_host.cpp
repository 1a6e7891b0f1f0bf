/*
 * Joins the tutorial session to the play screen in both directions. What the session wants done
 * goes through the dispatcher to the game controller, the audio or an event; what the play screen
 * asks about the tutorial goes to the session. The constructor sets up both directions, so the
 * dispatcher's object and game controller must be there before this host is made.
 */
#include "shell/hosts/shell_tutorial_host.h"

#include "play/field/play_field_view.h"
#include "play/game_audio_controller.h"
#include "play/game_controller_script.h"
#include "scene/scene_object.h"
#include "shell/dispatcher_script.h"
#include "tutorial/tutorial_session_controller.h"

namespace vintaro {

// The session receives this host while `session_` is still unbound, so its constructor must not
// call back into the methods that forward to the session. `dispatcher_` is already bound by then.
ShellTutorialHost::ShellTutorialHost(DispatcherScript& dispatcher)
    : dispatcher_(dispatcher), session_(dispatcher.Object().Add<TutorialSessionController>(*this)) {
    // The conversion to the private base TutorialGuide is allowed here because it happens inside
    // the class.
    dispatcher.GameController().SetTutorialGuide(this);
}

SceneObject& ShellTutorialHost::MenuCanvas() {
    return dispatcher_.Screens().UpperMenuControllerGO;
}

FieldScript& ShellTutorialHost::PlayField() {
    return dispatcher_.GameController().PlayFieldScript();
}

SwipePointer ShellTutorialHost::Pointer() const {
    const InputState& input = dispatcher_.Input();
    // Swiping depends on the present scale of the board view, so it is worked out anew at every
    // call.
    const bool allowsSwipe =
        PlayFieldGestureClassifier::AllowsTutorialSwipe(dispatcher_.GameController().Board().View().Scale());
    // A press may end as a click or as a drop, and both count as going up. One reason is enough to
    // mark another gesture: with a scale that allows swiping but a pinch under way,
    // `isOtherGesture` is true.
    return {
        .position = input.pos0,
        .wentDown = input.down0,
        .wentUp = input.derClick0 || input.derDrop0,
        .isOtherGesture = !allowsSwipe || input.pinchActive || input.suppressPointer0Click,
    };
}

void ShellTutorialHost::FocusCell(CellIndex cell) {
    dispatcher_.GameController().MyUserEventMachine().DoFocusPlayFieldCell(cell);
}

void ShellTutorialHost::ClearPlayFieldFocus() {
    dispatcher_.GameController().MyUserEventMachine().ClearPlayFieldFocus();
}

void ShellTutorialHost::SetFocusLensVisible(bool visible) {
    dispatcher_.GameController().SetFocusLensVisible(visible);
}

void ShellTutorialHost::ForceTutorialRepresentation(const std::string& code) {
    dispatcher_.GameController().ForceTutorialRepresentation(code);
}

void ShellTutorialHost::ApplyTutorialMode(const std::string& mode) {
    dispatcher_.GameController().ApplyTutorialMode(mode);
}

void ShellTutorialHost::BeginTutorialMusic(const std::string& kind, bool cyclic) {
    dispatcher_.Audio().BeginTutorialMusic(kind, cyclic);
}

void ShellTutorialHost::EndTutorialMusic(const std::string& kind) {
    dispatcher_.Audio().EndTutorialMusic(kind);
}

void ShellTutorialHost::SetBarsHidden(bool hidden) {
    dispatcher_.Events().TutorialHidesBars.Fire(hidden);
}

void ShellTutorialHost::SetPlayFieldUserGesturesAllowed(bool allowed) {
    dispatcher_.GameController().SetPlayFieldUserGesturesAllowed(allowed);
}

void ShellTutorialHost::RefreshPlayFieldFromSettings() {
    dispatcher_.GameController().RefreshPlayFieldFromSettings();
}

void ShellTutorialHost::OnTutorialFinished() {
    // After the first-run tutorial it is the start-up flow that goes on.
    if (dispatcher_.IsStartupComplete()) dispatcher_.StartNewGame();
}

bool ShellTutorialHost::IsActive() const {
    return session_.IsActive();
}

bool ShellTutorialHost::AllowsEditingCell(CellIndex cell) const {
    return session_.AllowsEditingCell(cell);
}

std::optional<CellIndex> ShellTutorialHost::TryGetRecValTarget() const {
    return session_.TryGetRecValTarget();
}

void ShellTutorialHost::NotifyCellCommitted(CellIndex cell, const std::string& text) {
    session_.NotifyCellCommitted(cell, text);
}

}  // namespace vintaro
