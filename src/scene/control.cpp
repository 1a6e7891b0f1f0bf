/*
 * Turns pointer, selection and enable events into a few flags, and the flags into a tint on the
 * target visual. The handlers set their flag first and then call RefreshTint, which works the
 * colour out afresh from all of them. Which control is selected is kept by the scene, so it is
 * asked each time.
 */
#include "scene/control.h"

#include "scene/scene.h"
#include "scene/visual.h"

namespace vintaro {

void Control::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    if (!interactable && IsSelected()) Object().GetScene().Select(nullptr);
    RefreshTint();
}

void Control::SetTints(const Tints& tints) {
    tints_ = tints;
    RefreshTint();
}

Visual* Control::Target() const {
    return target_ ? target_.Get() : Object().State().visual;
}

void Control::SetTarget(Visual& target) {
    // The old target goes back to white, or it would keep the tint of the last state. Setting the
    // same target again skips this.
    if (Visual* previous = Target(); previous != nullptr && previous != &target) previous->SetStateTint(kWhite);
    target_ = target;
    RefreshTint();
}

bool Control::IsSelected() const {
    return Object().GetScene().Selected() == this;
}

void Control::Select() {
    Object().GetScene().Select(this);
}

bool Control::OnPress(const PointerEvent& /*event*/) {
    pressed_ = true;
    RefreshTint();
    return true;
}

void Control::OnRelease(const PointerEvent& /*event*/) {
    OnClickLost();
}

void Control::OnClickLost() {
    pressed_ = false;
    RefreshTint();
}

bool Control::OnClick(const PointerEvent& /*event*/) {
    Submit();
    return true;
}

void Control::OnEnter(const PointerEvent& /*event*/) {
    hovered_ = true;
    RefreshTint();
}

void Control::OnExit(const PointerEvent& /*event*/) {
    hovered_ = false;
    RefreshTint();
}

void Control::OnEnable() {
    // Catches up with OnDisable, which clears `pressed_` without touching the tint.
    RefreshTint();
}

void Control::OnDisable() {
    pressed_ = false;
    if (IsSelected()) Object().GetScene().Select(nullptr);
}

// The image may have been added after the control.
void Control::OnStart() {
    RefreshTint();
}

void Control::NoteSelection(bool isSelected) {
    RefreshTint();
    isSelected ? OnSelect() : OnDeselect();
    (isSelected ? selected : deselected).Fire();
}

Color Control::CurrentTint() const {
    // The order is the priority: a selected control under the pointer shows `highlighted`, and one
    // that is also held down shows `pressed`.
    if (!interactable_) return tints_.disabled;
    if (pressed_) return tints_.pressed;
    if (hovered_) return tints_.highlighted;
    return IsSelected() ? tints_.selected : tints_.normal;
}

void Control::RefreshTint() {
    if (Visual* target = Target()) target->SetStateTint(CurrentTint());
}

}  // namespace vintaro
