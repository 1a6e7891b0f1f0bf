// Turns the first touch, the hovering mouse and the wheel into the pointer events of scene/pointer.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/weak.h"
#include "platform/input.h"
#include "scene/pointer.h"

namespace vintaro {

class Scene;

namespace detail {

using PointerHandlers = std::vector<Weak<PointerHandler>>;

class PointerRouter {
public:
    explicit PointerRouter(Scene& scene) : scene_(scene) {}

    /// `revision` changes whenever the scene does, which may bring another object under a resting pointer.
    void RouteTouch(const InputFrame& input, uint64_t revision);
    /// True when a handler took it.
    bool RouteWheel(const InputFrame& input);

    bool PressBeganOnUi() const { return pressBeganOnUi_; }

private:
    struct Gesture {
        int touchId = 0;
        Vec2 pressPosition;
        Vec2 lastDragPosition;
        Weak<SceneObject> pressed;
        PointerHandlers pressTakers;
        bool dragOffered = false;
        PointerHandlers dragTakers;
    };

    SceneObject* TopmostAt(Vec2 point) const;
    PointerEvent EventAt(Vec2 position) const;
    void Hover(Vec2 position, uint64_t revision);
    void Begin(const Touch& touch);
    void Move(Vec2 position);
    void End(Vec2 position, TouchPhase phase);

    Scene& scene_;
    std::optional<Gesture> gesture_;
    bool pressBeganOnUi_ = false;
    /// Absent until the pointer has shown itself.
    std::optional<Vec2> hoverPosition_;
    uint64_t hoverRevision_ = 0;
    PointerHandlers hovered_;
};

}  // namespace detail
}  // namespace vintaro
