// The player's face of the target info bar: the level, the number set, the game kind and the notation as short codes,
// each of which explains itself in a tooltip when tapped.
#pragma once

#include <functional>

#include "ui/widgets/tooltip.h"

namespace vintaro {

class GameControllerScript;
class Image;
class Label;

class PlayerCaptions {
public:
    PlayerCaptions(SceneObject& root, const GameControllerScript& game);
    PlayerCaptions(const PlayerCaptions&) = delete;
    PlayerCaptions& operator=(const PlayerCaptions&) = delete;

    void Refresh();
    void HideTooltip() { tooltip_.Hide(); }

private:
    void OnLevelExpressionClicked();
    void OnAllowedNumbersClicked();
    void OnAppModeClicked();
    void OnRepresentationClicked();

    const GameControllerScript& game_;
    SceneObject& levelZone_;
    SceneObject& allowedNumbersZone_;
    SceneObject& allowedNumbersHost_;
    SceneObject& appModeZone_;
    SceneObject& representationZone_;
    Label& levelLabel_;
    Label& allowedNumbersLabel_;
    Image& appModeIcon_;
    Label& representationLabel_;
    Tooltip& tooltip_;
};

}  // namespace vintaro
