// Sits between a device's raw events and the frame loop, and deals the events out so that no frame hides one:
// a press and release that arrive together are spread over two frames.
#pragma once

#include <deque>
#include <variant>

#include "platform/input.h"

namespace vintaro {

class InputQueue {
public:
    static constexpr int kMouseTouchId = 0;

    void Press(int touchId, Vec2 position);
    /// Without a touch of that id, this is the mouse hovering.
    void Move(int touchId, Vec2 position);
    void Release(int touchId, Vec2 position);
    void Cancel(int touchId);
    void Wheel(float notches);
    void Pinch(float factor);
    void Stroke(KeyStroke stroke);

    /// Events are waiting for a frame.
    bool HasBacklog() const { return !events_.empty(); }
    const InputFrame& NextFrame();
    const InputFrame& CurrentFrame() const { return frame_; }

private:
    struct WheelTurn {
        float notches = 0;
        float pinchFactor = 1;
    };

    void ResetFrame();
    /// Each gives false when the event has to wait for the next frame.
    bool Apply(const Touch& event);
    bool Apply(const WheelTurn& event);
    bool Apply(const KeyStroke& event);
    bool HasPressOrRelease() const;

    std::deque<std::variant<Touch, WheelTurn, KeyStroke>> events_;
    InputFrame frame_;
};

}  // namespace vintaro
