// The first-run screen that asks a player without an account for a name and registers it. It has no cancel.
#pragma once

#include "scene/component.h"

namespace vintaro {

class Button;
class OverlayFrame;
class StatusLine;
class TextInput;

class AnonymousNameOverlayPresenter final : public Component {
public:
    /// Hidden. `parent` covers the screen.
    static AnonymousNameOverlayPresenter& Create(SceneObject& parent);

    AnonymousNameOverlayPresenter(SceneObject& object, OverlayFrame& frame);

    /// Shows the screen until a name has been registered.
    Routine<> RunUntilRegistered();

private:
    void OnConfirmClicked();
    Routine<> SubmitRoutine();

    OverlayFrame& frame_;
    TextInput& nameInput_;
    StatusLine& error_;
    Button& confirmButton_;
    RoutineHandle submission_;
    bool resolved_ = false;
    /// The error shown is about the name typed, and goes when it is changed.
    bool showsNameError_ = false;
};

}  // namespace vintaro
