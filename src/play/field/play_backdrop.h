// What surrounds the fields: the colour of the board under the bars, and grey margins beside the virtual screen.
#pragma once

#include "base/color.h"

namespace vintaro {

class SceneObject;
class WorldSprite;

class PlayBackdrop {
public:
    explicit PlayBackdrop(SceneObject& parent);

    static Color MarginColor();

    void SetColor(Color color);
    void Layout();

private:
    void UpdateVirtualScreenMargins();

    WorldSprite& behindBars_;
    WorldSprite& leftMargin_;
    WorldSprite& rightMargin_;
};

}  // namespace vintaro
