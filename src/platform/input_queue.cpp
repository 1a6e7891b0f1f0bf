/*
 * Holds raw events in order of arrival and builds one InputFrame at a time from them. NextFrame
 * clears what lasted one frame, then applies events from the front until an Apply refuses one. The
 * refused event stays at the front and holds back all behind it, so the order is kept.
 */
#include "platform/input_queue.h"

#include <algorithm>

namespace vintaro {
namespace {

constexpr size_t kMaxTouches = 2;

}  // namespace

void InputQueue::Press(int touchId, Vec2 position) {
    events_.emplace_back(Touch{touchId, TouchPhase::Began, position});
}

void InputQueue::Move(int touchId, Vec2 position) {
    events_.emplace_back(Touch{touchId, TouchPhase::Moved, position});
}

void InputQueue::Release(int touchId, Vec2 position) {
    events_.emplace_back(Touch{touchId, TouchPhase::Ended, position});
}

void InputQueue::Cancel(int touchId) {
    events_.emplace_back(Touch{touchId, TouchPhase::Canceled, {}});
}

void InputQueue::Wheel(float notches) {
    events_.emplace_back(WheelTurn{.notches = notches});
}

void InputQueue::Pinch(float factor) {
    events_.emplace_back(WheelTurn{.pinchFactor = factor});
}

void InputQueue::Stroke(KeyStroke stroke) {
    events_.emplace_back(std::move(stroke));
}

const InputFrame& InputQueue::NextFrame() {
    ResetFrame();
    // After ResetFrame no key is left and every touch is stationary, so the first event is
    // accepted and the queue moves on each frame.
    while (!events_.empty() && std::visit([this](const auto& event) { return Apply(event); }, events_.front())) {
        events_.pop_front();
    }
    if (!frame_.touches.empty()) frame_.pointer = frame_.touches.front().position;
    return frame_;
}

void InputQueue::ResetFrame() {
    // A finished touch stays for the one frame that reports its end.
    std::erase_if(frame_.touches, [](const Touch& touch) { return touch.IsOver(); });
    for (Touch& touch : frame_.touches) touch.phase = TouchPhase::Stationary;
    frame_.wheel = 0;
    frame_.pinchFactor = 1;
    frame_.keys.clear();
}

bool InputQueue::Apply(const Touch& event) {
    // A press or release after a key waits, so that the two are not seen in the wrong order.
    if (event.phase != TouchPhase::Moved && !frame_.keys.empty()) return false;

    const auto touch = std::ranges::find(frame_.touches, event.id, &Touch::id);
    if (touch == frame_.touches.end()) {
        // A touch beyond the second is dropped here, and its release then finds nothing to end.
        if (event.phase == TouchPhase::Began && frame_.touches.size() < kMaxTouches) frame_.touches.push_back(event);
        if (event.phase == TouchPhase::Moved) frame_.pointer = event.position;
        return true;
    }

    // Moves merge into one; every other change of a touch gets a frame of its own.
    const bool merges = touch->phase == TouchPhase::Moved && event.phase == TouchPhase::Moved;
    // A press, move and release of one finger that arrive together take three frames: Began,
    // Moved, Ended.
    if (touch->phase != TouchPhase::Stationary && !merges) return false;
    // A second press of an id that is already down counts as a move.
    touch->phase = event.phase == TouchPhase::Began ? TouchPhase::Moved : event.phase;
    // Cancel brings no position, so the last one stays.
    if (event.phase != TouchPhase::Canceled) touch->position = event.position;
    return true;
}

bool InputQueue::Apply(const WheelTurn& event) {
    frame_.wheel += event.notches;
    frame_.pinchFactor *= event.pinchFactor;
    return true;
}

bool InputQueue::Apply(const KeyStroke& event) {
    // Text strokes gather until another key closes the frame: a, b, Return, c gives a, b and
    // Return now, and c in the next.
    if (HasPressOrRelease() || (!frame_.keys.empty() && frame_.keys.back().key != Key::Text)) return false;
    frame_.keys.push_back(event);
    return true;
}

bool InputQueue::HasPressOrRelease() const {
    return std::ranges::any_of(frame_.touches,
                               [](const Touch& touch) { return touch.phase == TouchPhase::Began || touch.IsOver(); });
}

}  // namespace vintaro
