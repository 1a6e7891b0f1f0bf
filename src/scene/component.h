// Behaviour attached to a scene object. Screens, controls and visuals are all components.
//
//     class Stopwatch final : public Component {
//     public:
//         Stopwatch(SceneObject& object, Color color) : Component(object), label_(object.Add<Label>("", 40, color)) {}
//     private:
//         void Tick() override { label_.SetText(Format(Now::Seconds())); }
//         Label& label_;
//     };
//     parent.AddChild("Stopwatch").Add<Stopwatch>(kWhite);
#pragma once

#include <cstdint>
#include <utility>

#include "base/geometry.h"
#include "base/routine.h"
#include "base/weak.h"

namespace vintaro {

class SceneObject;

/// Made only by SceneObject::Add, which passes the object as the first constructor argument. Lives as long as it.
class Component : public Trackable {
public:
    explicit Component(SceneObject& object);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return object_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the tree. Only a live component ticks, draws or takes input.
    bool IsLive() const { return live_; }

    /// Routines go on while the object is hidden, and stop when it is destroyed.
    RoutineHost& Routines() { return routines_; }
    template <typename T>
    RoutineHandle StartRoutine(Routine<T> routine) {
        return routines_.Start(std::move(routine));
    }

protected:
    void RequestRedraw() const;
    void RequestLayout() const;

    /// Stores a value that shows on the screen, and asks for a redraw only when it really changed.
    template <typename T>
    void SetShown(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        RequestRedraw();
    }

private:
    friend class Scene;
    friend class SceneObject;

    /// At once whenever the component becomes live, also right after it was added.
    virtual void OnEnable() {}
    /// At once whenever it stops being live, also when its object is destroyed (but not when the program ends).
    virtual void OnDisable() {}
    /// Once, before the first tick.
    virtual void OnStart() {}
    /// Before the first tick after the screen has changed its size, even if the component was hidden at the time.
    virtual void OnScreenResized() {}
    /// Once a frame, in the order in which the components were added.
    virtual void Tick();
    /// Once a frame, after all ticks and routines.
    virtual void LateTick();
    /// In the frame's layout step, when the size of the object or the layout of anything below it has changed.
    virtual void OnLaidOut() {}

    void RefreshLive();

    /// What the frame loop still owes the component. The default ticks strike themselves off, so that it can forget
    /// the many components that do nothing per frame.
    enum Hook : uint8_t { kStart = 1, kResize = 2, kTick = 4, kLateTick = 8 };
    bool Owes(Hook hook) const { return live_ && (hooks_ & hook) != 0; }
    void StrikeOff(Hook hook) { hooks_ &= static_cast<uint8_t>(~hook); }

    SceneObject& object_;
    bool enabled_ = true;
    bool attached_ = false;
    bool live_ = false;
    uint8_t hooks_ = kStart | kTick | kLateTick;
    RoutineHost routines_;
};

}  // namespace vintaro
