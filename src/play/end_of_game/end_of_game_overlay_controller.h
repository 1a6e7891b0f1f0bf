// The bar with the new-game button, which lies over the key pad of a finished game. It leaves the upper menu in reach.
#pragma once

#include <functional>

#include "scene/component.h"

namespace vintaro {

class Button;
class TarvoDialogInputScope;

/// Add it to an inactive object that covers the screen.
class EndOfGameOverlayController final : public Component {
public:
    EndOfGameOverlayController(SceneObject& object, std::function<void()> onNewGameClicked);

    void Show();
    void Hide();
    bool IsVisible() const { return IsLive(); }

private:
    void OnScreenResized() override { ApplyVirtualScreenLayout(); }
    void ApplyVirtualScreenLayout();

    SceneObject& contentRoot_;
    TarvoDialogInputScope& inputScope_;
    SceneObject& bottomBar_;
    Button& newGameButton_;
};

}  // namespace vintaro
