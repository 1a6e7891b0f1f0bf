// The band directly above the board. It shows the player the target and what kind of game this is, and gives the
// creator the controls of the editor.
#pragma once

#include "play/bars/target_info/creator_widgets.h"
#include "play/bars/target_info/player_captions.h"
#include "play/bars/target_info/target_chip.h"
#include "scene/component.h"

namespace vintaro {

class TargetInfoBarController final : public Component {
public:
    /// Dialogs open in `overlayRoot`.
    TargetInfoBarController(SceneObject& object, SceneObject& overlayRoot, GameControllerScript& game, BarsHost& host);

    /// Shows the face of the game mode, and fills it.
    void RefreshMode();
    void RefreshTargetChip();
    /// Also closes what was open for the game before.
    void OnGameChanged();

private:
    void OnScreenResized() override;

    void ApplyLayout();

    GameControllerScript& game_;
    Image& background_;
    SceneObject& playerRoot_;
    SceneObject& editorRoot_;
    TargetChip targetChip_;
    PlayerCaptions playerCaptions_;
    CreatorWidgets creatorWidgets_;
};

}  // namespace vintaro
