// The notice that start-up cannot go on without the game server. It cannot be dismissed and ends by itself.
#pragma once

#include "scene/component.h"

namespace vintaro {

class OverlayFrame;

class OnlineRequiredOverlayPresenter final : public Component {
public:
    /// Hidden. `parent` covers the screen.
    static OnlineRequiredOverlayPresenter& Create(SceneObject& parent);

    OnlineRequiredOverlayPresenter(SceneObject& object, OverlayFrame& frame);

    /// Starts the monitoring and shows the notice for as long as the server is unreachable.
    Routine<> RunUntilOnline();

private:
    OverlayFrame& frame_;
};

}  // namespace vintaro
