// The topmost bar of the play screen: the logo, the state of the connection, the player's name and the action buttons.
#pragma once

#include "play/bars/upper_menu/upper_menu_actions.h"
#include "scene/component.h"

namespace vintaro {

class Image;
class Label;
class Tooltip;

class UpperMenuControllerScript final : public Component {
public:
    /// The parent of `bar` is the canvas, which also gets the tooltip and the portrait dropdown.
    UpperMenuControllerScript(SceneObject& bar, BarsHost& host);

    /// The player's name, both status icons, and the colour of the game kind.
    void RefreshLevelInfo();

private:
    void OnEnable() override { RefreshLevelInfo(); }
    void OnScreenResized() override { ApplyVirtualScreenLayout(); }

    void ApplyVirtualScreenLayout();
    void RefreshUserLabel();
    void RefreshStatusIcons();
    void OnGameLogoClicked();
    void OnConnectionClicked();
    void OnAction(UpperMenuAction action);

    BarsHost& host_;
    Image& background_;
    Image& logo_;
    Image& onlineStatusIcon_;
    Label& userLabel_;
    Tooltip& tooltip_;
    UpperMenuActions actions_;
};

}  // namespace vintaro
