// A control that is on or off, alone as a check box or in a group as a radio button. Its looks are the caller's to add.
#pragma once

#include <vector>

#include "scene/control.h"

namespace vintaro {

class Toggle;

/// At most one of its toggles is on, and the player cannot switch that one off.
class ExclusiveGroup final : public Component {
public:
    using Component::Component;

    /// Null while none is on.
    Toggle* Current() const;

private:
    friend class Toggle;

    std::vector<Weak<Toggle>> members_;
};

/// Starts off.
class Toggle final : public Control {
public:
    explicit Toggle(SceneObject& object, ExclusiveGroup* group = nullptr);

    Event<bool> changed;

    bool IsOn() const { return on_; }
    /// Switching on first switches off the rest of the group.
    void SetOn(bool on, Notify notify = Notify::Yes);
    /// The visual that shows only while the toggle is on.
    void SetMark(Visual& mark);

    bool Submit() override;

private:
    bool on_ = false;
    Weak<ExclusiveGroup> group_;
    Weak<Visual> mark_;
};

}  // namespace vintaro
