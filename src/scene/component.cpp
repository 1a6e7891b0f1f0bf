/*
 * Derives one live flag from attachment, the enabled flag and the object's activity, and hands
 * redraw and layout requests to the object. The default ticks strike off their own hook, after
 * which Owes turns them down.
 */
#include "scene/component.h"

#include "base/log.h"
#include "scene/scene_object.h"

namespace vintaro {

Component::Component(SceneObject& object) : object_(object) {}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RequestLayout();
    RefreshLive();
}

void Component::RequestRedraw() const {
    object_.RequestRedraw();
}

void Component::RequestLayout() const {
    object_.RequestLayout();
}

void Component::Tick() {
    StrikeOff(kTick);
}

void Component::LateTick() {
    StrikeOff(kLateTick);
}

void Component::RefreshLive() {
    const bool live = attached_ && enabled_ && object_.IsActiveInTree();
    if (live_ == live) return;
    // Stored before the notice, so that a nested call from OnEnable or OnDisable finds the state
    // already settled.
    live_ = live;
    Log::Guarded("an enable or disable notice", [&] { live ? OnEnable() : OnDisable(); });
}

}  // namespace vintaro
