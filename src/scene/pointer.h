// Pointer events. The topmost visual that takes hits gets them first; from there they are offered to the handlers of
// each object up the tree, until the handlers of one object take them.
#pragma once

#include "base/event.h"
#include "base/geometry.h"
#include "scene/component.h"

namespace vintaro {

struct PointerEvent {
    Vec2 position;
    /// Where the touch went down.
    Vec2 pressPosition;
    /// Since the previous drag event; on entering, zero when it was the object that moved under the pointer.
    Vec2 delta;
    /// Notches, positive away from the player.
    float wheel = 0;
};

/// Base of components that react to the pointer. A hook returns true to take the event. The hooks are public so that
/// one handler can forward a drag to another. A touch ends in this order: release, click, drop, end of drag.
class PointerHandler : public Component {
public:
    using Component::Component;

    virtual bool OnPress(const PointerEvent& /*event*/) { return false; }
    /// To whoever took the press, wherever and however the touch ends.
    virtual void OnRelease(const PointerEvent& /*event*/) {}
    /// To whoever took the press, when a drag is taken and so no click will follow.
    virtual void OnClickLost() {}
    /// Pressed and released on this object, and no drag was taken in between.
    virtual bool OnClick(const PointerEvent& /*event*/) { return false; }

    /// Offered once the touch has moved a little, starting from the pressed object.
    virtual bool OnBeginDrag(const PointerEvent& /*event*/) { return false; }
    /// These two go to whoever took the drag.
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
    /// A taken drag was released over this object.
    virtual bool OnDrop(const PointerEvent& /*event*/) { return false; }
    /// The drag is offered at the first movement, as a slider needs it.
    virtual bool DragsAtOnce() const { return false; }

    virtual bool OnWheel(const PointerEvent& /*event*/) { return false; }
    /// The pointer came over, or left, this object or one below it.
    virtual void OnEnter(const PointerEvent& /*event*/) {}
    virtual void OnExit(const PointerEvent& /*event*/) {}
};

/// For the simple cases: object.Add<PointerEvents>().clicked.Listen(...). It takes the clicks on its object, and leaves
/// drags and the wheel to the scroll view around it.
class PointerEvents final : public PointerHandler {
public:
    using PointerHandler::PointerHandler;

    Event<const PointerEvent&> pressed;
    Event<const PointerEvent&> released;
    Event<const PointerEvent&> clicked;
    Event<const PointerEvent&> entered;
    Event<const PointerEvent&> exited;

    bool OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    bool OnClick(const PointerEvent& event) override;
    void OnEnter(const PointerEvent& event) override;
    void OnExit(const PointerEvent& event) override;
};

}  // namespace vintaro
