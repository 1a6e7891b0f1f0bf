// Draws a frame just outside a control while that control is selected: a yellow band framed by dark lines, so that it
// shows on a light row as on the dark panel.
#pragma once

#include "scene/component.h"

namespace vintaro {

class Control;

class TarvoSelectableFocusRing final : public Component {
public:
    static constexpr float BorderWidth = 3;

    /// Gives the control its ring, once, in place of a selection tint.
    static void Ensure(Control& control);

    TarvoSelectableFocusRing(SceneObject& object, Control& control);

private:
    void OnEnable() override;
    void SetShown(bool shown);

    Control& control_;
    /// Made when first shown.
    Weak<SceneObject> ringRoot_;
};

}  // namespace vintaro
