// Moves its object up and down with the pressed pointer and with the wheel, without any bounds.
#pragma once

#include "scene/component.h"

namespace vintaro {

class YScroller final : public Component {
public:
    static constexpr float MOVE_FACTOR = 1;
    /// Units per wheel notch.
    static constexpr float SCROLL_FACTOR = 10;

    using Component::Component;

private:
    void Tick() override;

    float downPointerY_ = 0;
    float downAnchoredPosY_ = 0;
};

}  // namespace vintaro
