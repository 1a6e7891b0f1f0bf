/*
 * Follows one touch at a time from press to release, and reports hovering and the wheel besides.
 * RouteTouch updates the hover first, then opens a gesture with Begin, feeds it through Move and
 * closes it with End. Presses, drags, clicks, drops and wheel turns are offered from an object
 * upward until one takes them; the takers of a press or drag are kept in the gesture and get its
 * later events. Handlers may change the scene during a call, so they are held weakly and checked
 * again before use.
 */
#include "scene/internal/pointer_router.h"

#include <algorithm>

#include "base/log.h"
#include "scene/control.h"
#include "scene/scene.h"

namespace vintaro::detail {

namespace {

/// In logical pixels. A hand that shakes less than this still clicks.
constexpr float kDragThreshold = 16;

// The handles are gathered before any handler is called, so a handler that changes the object's
// components does not disturb this walk.
void AppendHandlers(const SceneObject& object, PointerHandlers& handlers) {
    for (Component* component : object.Components()) {
        auto* handler = dynamic_cast<PointerHandler*>(component);
        if (handler != nullptr && handler->IsLive()) handlers.emplace_back(handler);
    }
}

/// An earlier handler may have hidden or destroyed a later one.
template <typename Action>
void ForEachLive(const PointerHandlers& handlers, const Action& action) {
    for (const Weak<PointerHandler>& handle : handlers) {
        PointerHandler* handler = handle.Get();
        if (handler != nullptr && handler->IsLive()) Log::Guarded("a pointer handler", [&] { action(*handler); });
    }
}

/// Offers an event from `start` upward, and gives the handlers of the first object that took it.
PointerHandlers Offer(const SceneObject* start, bool (PointerHandler::*hook)(const PointerEvent&),
                      const PointerEvent& event) {
    // All live handlers of one object get the event, even after one of them has taken it; the
    // parent is asked only when none has. The takers therefore all belong to one object.
    PointerHandlers takers;
    for (const SceneObject* object = start; object != nullptr && takers.empty(); object = object->Parent()) {
        PointerHandlers handlers;
        AppendHandlers(*object, handlers);
        ForEachLive(handlers, [&](PointerHandler& handler) {
            if ((handler.*hook)(event)) takers.emplace_back(handler);
        });
    }
    return takers;
}

void Send(const PointerHandlers& handlers, void (PointerHandler::*hook)(const PointerEvent&),
          const PointerEvent& event) {
    ForEachLive(handlers, [&](PointerHandler& handler) { (handler.*hook)(event); });
}

PointerHandlers Without(PointerHandlers handlers, const PointerHandlers& unwanted) {
    std::erase_if(handlers,
                  [&](const auto& handler) { return std::ranges::find(unwanted, handler) != unwanted.end(); });
    return handlers;
}

/// Where a click starts: at the deepest object that holds both ends of the touch. A touch that has left whatever took
/// its press is no click at all, not even for the panel behind it.
const SceneObject* ClickedObject(const SceneObject* pressed, const SceneObject* released,
                                 const PointerHandlers& takers) {
    if (pressed == nullptr || released == nullptr || !pressed->IsActiveInTree()) return nullptr;
    // The first taker stands for all, as they share an object. If it is gone, there is no click.
    if (!takers.empty() && !(takers.front() && released->IsWithin(takers.front()->Object()))) return nullptr;
    while (pressed != nullptr && !released->IsWithin(*pressed)) pressed = pressed->Parent();
    // For a press on a button's icon and a release on its label, this is the button. It is null
    // when the two share no ancestor.
    return pressed;
}

}  // namespace

void PointerRouter::RouteTouch(const InputFrame& input, uint64_t revision) {
    // A pointer at the origin counts as not yet seen, until it has been somewhere else once.
    if (hoverPosition_ || input.pointer != Vec2{}) Hover(input.pointer, revision);

    if (!gesture_) {
        // Other fingers are ignored while a gesture runs, and one that is already down when it
        // ends does not open the next.
        if (!input.touches.empty() && input.touches.front().phase == TouchPhase::Began) Begin(input.touches.front());
        return;
    }
    const auto touch = std::ranges::find(input.touches, gesture_->touchId, &Touch::id);
    if (touch == input.touches.end()) {
        // A touch that drops out of the input without an end counts as canceled, so that its
        // takers still hear of the release and the end of the drag.
        End(input.pointer, TouchPhase::Canceled);
        return;
    }
    // The last stretch of movement is dragged before the gesture ends. The position of a canceled
    // touch is not used for this.
    if (touch->phase != TouchPhase::Canceled) Move(touch->position);
    if (touch->IsOver()) End(touch->position, touch->phase);
}

bool PointerRouter::RouteWheel(const InputFrame& input) {
    PointerEvent event = EventAt(input.pointer);
    event.wheel = input.wheel;
    return !Offer(TopmostAt(input.pointer), &PointerHandler::OnWheel, event).empty();
}

SceneObject* PointerRouter::TopmostAt(Vec2 point) const {
    const std::vector<SceneObject*> hits = scene_.HitsAt(point);
    return hits.empty() ? nullptr : hits.front();
}

PointerEvent PointerRouter::EventAt(Vec2 position) const {
    return {.position = position, .pressPosition = gesture_ ? gesture_->pressPosition : position, .delta = {}};
}

void PointerRouter::Hover(Vec2 position, uint64_t revision) {
    if (hoverPosition_ == position && hoverRevision_ == revision) return;
    PointerEvent event = EventAt(position);
    event.delta = position - hoverPosition_.value_or(Vec2{});
    hoverPosition_ = position;
    hoverRevision_ = revision;

    PointerHandlers now;
    // The ancestors count as hovered too, so moving from a button onto a label inside it sends the
    // button no exit.
    for (const SceneObject* object = TopmostAt(position); object != nullptr; object = object->Parent()) {
        AppendHandlers(*object, now);
    }
    const PointerHandlers before = std::exchange(hovered_, now);
    // Also to handlers that were hidden meanwhile, or they would come back still hovered.
    for (const Weak<PointerHandler>& left : Without(before, now)) {
        if (left) Log::Guarded("a pointer handler", [&] { left->OnExit(event); });
    }
    Send(Without(now, before), &PointerHandler::OnEnter, event);
}

void PointerRouter::Begin(const Touch& touch) {
    SceneObject* pressed = TopmostAt(touch.position);
    pressBeganOnUi_ = pressed != nullptr;
    Gesture& gesture = gesture_.emplace(Gesture());
    gesture.touchId = touch.id;
    gesture.pressPosition = gesture.lastDragPosition = touch.position;
    gesture.pressed = pressed;

    // The selection moves first, so that an edit has ended before anything acts on the press.
    Control* control = pressed != nullptr ? pressed->GetInParents<Control>() : nullptr;
    // Only the nearest control counts: when it is not usable, null is passed and no control
    // farther up takes its place.
    scene_.Select(control != nullptr && control->IsUsable() ? control : nullptr);
    // Reads the weak handle again rather than the pointer, because the change of selection may
    // have destroyed the object.
    gesture.pressTakers = Offer(gesture.pressed.Get(), &PointerHandler::OnPress, EventAt(touch.position));
}

void PointerRouter::Move(Vec2 position) {
    Gesture& gesture = *gesture_;
    PointerEvent event = EventAt(position);
    event.delta = position - gesture.lastDragPosition;
    if (event.delta == Vec2{}) return;

    if (!gesture.dragOffered) {
        const bool atOnce =
            std::ranges::any_of(gesture.pressTakers, [](const auto& taker) { return taker && taker->DragsAtOnce(); });
        // lastDragPosition stays at the press until the threshold is passed, so slow movement adds
        // up: steps of 10 and 7 in one direction make 17 and start the drag. The first OnDrag then
        // carries all 17.
        if (!atOnce && event.delta.Length() < kDragThreshold) return;
        // Set even if nobody takes the drag, so it is offered once per gesture.
        gesture.dragOffered = true;
        gesture.dragTakers = Offer(gesture.pressed.Get(), &PointerHandler::OnBeginDrag, event);
        if (!gesture.dragTakers.empty()) {
            // Handlers that took the press but not the drag lose their click. If nobody takes the
            // drag, the click stays possible, however far the touch moves.
            ForEachLive(Without(gesture.pressTakers, gesture.dragTakers), [](auto& taker) { taker.OnClickLost(); });
        }
    }
    gesture.lastDragPosition = position;
    Send(gesture.dragTakers, &PointerHandler::OnDrag, event);
}

void PointerRouter::End(Vec2 position, TouchPhase phase) {
    // Built before the gesture is cleared, since EventAt reads the press position from it. The
    // gesture is cleared before any handler runs and lives on as a local copy.
    const PointerEvent event = EventAt(position);
    const Gesture gesture = *std::exchange(gesture_, std::nullopt);
    // Looked up before the handlers can change the scene, and held weakly in case OnRelease
    // destroys the object. A canceled touch has no object here, and so ends in neither a click nor
    // a drop.
    const Weak<SceneObject> released = phase == TouchPhase::Ended ? TopmostAt(position) : nullptr;

    Send(gesture.pressTakers, &PointerHandler::OnRelease, event);
    if (gesture.dragTakers.empty()) {
        Offer(ClickedObject(gesture.pressed.Get(), released.Get(), gesture.pressTakers), &PointerHandler::OnClick,
              event);
        return;
    }
    // The drop comes before OnEndDrag, so the target hears of it before the dragging handlers are
    // told that the drag is over.
    Offer(released.Get(), &PointerHandler::OnDrop, event);
    Send(gesture.dragTakers, &PointerHandler::OnEndDrag, event);
}

}  // namespace vintaro::detail
