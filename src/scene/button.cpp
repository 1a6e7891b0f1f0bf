/*
 * Submitting fires the listeners, or returns false without firing while the control is not usable.
 */
#include "scene/button.h"

namespace vintaro {

Button::Button(SceneObject& object, std::function<void()> onClick) : Control(object) {
    clicked.Listen(std::move(onClick));
}

bool Button::Submit() {
    if (!IsUsable()) return false;
    clicked.Fire();
    return true;
}

}  // namespace vintaro
