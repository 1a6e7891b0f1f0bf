/*
 * Turns the pointer hooks into events that anyone can listen to; press and click also return true,
 * which takes them from handlers further up.
 */
#include "scene/pointer.h"

namespace vintaro {

bool PointerEvents::OnPress(const PointerEvent& event) {
    pressed.Fire(event);
    return true;
}

void PointerEvents::OnRelease(const PointerEvent& event) {
    released.Fire(event);
}

bool PointerEvents::OnClick(const PointerEvent& event) {
    clicked.Fire(event);
    return true;
}

void PointerEvents::OnEnter(const PointerEvent& event) {
    entered.Fire(event);
}

void PointerEvents::OnExit(const PointerEvent& event) {
    exited.Fire(event);
}

}  // namespace vintaro
