/*
 * Holds the on and off state of toggles and keeps a group to one that is on. The group has no
 * record of which one that is: Current searches the members, and SetOn uses it to find the toggle
 * to switch off.
 */
#include "scene/toggle.h"

#include "scene/visual.h"

namespace vintaro {

Toggle* ExclusiveGroup::Current() const {
    for (const Weak<Toggle>& member : members_) {
        if (member && member->IsOn()) return member.Get();
    }
    return nullptr;
}

Toggle::Toggle(SceneObject& object, ExclusiveGroup* group) : Control(object), group_(group) {
    if (group == nullptr) return;
    // Drops the entries of toggles that are gone, so that the list does not grow as toggles come
    // and go.
    std::erase(group->members_, nullptr);
    group->members_.emplace_back(this);
}

void Toggle::SetOn(bool on, Notify notify) {
    if (on_ == on) return;
    // Looked up before on_ changes, since Current could otherwise find this toggle itself.
    Toggle* previous = on && group_ ? group_->Current() : nullptr;
    on_ = on;
    if (mark_) mark_->SetEnabled(on);
    // The nested call passes false, so it looks up no previous toggle and goes no deeper. Its
    // changed event fires before this toggle's, when on_ is already true here.
    if (previous != nullptr) previous->SetOn(false, notify);
    if (notify == Notify::Yes) changed.Fire(on);
}

void Toggle::SetMark(Visual& mark) {
    mark_ = mark;
    mark.SetEnabled(on_);
}

bool Toggle::Submit() {
    // A radio that is on already has nothing to do, and leaves Return to the dialog.
    if (!IsUsable() || (on_ && group_)) return false;
    SetOn(!on_);
    return true;
}

}  // namespace vintaro
