// Base of buttons, toggles, sliders, dropdowns and text inputs: whether they react, their tints, and the selection.
#pragma once

#include <optional>

#include "base/color.h"
#include "base/event.h"
#include "scene/pointer.h"

namespace vintaro {

class Visual;
struct KeyStroke;

/// Whether a setter fires the control's change event.
enum class Notify { Yes, No };

/// Multiplied with the colour of the control's target. For exact colours, make the target white.
struct Tints {
    Color normal = kWhite;
    Color highlighted{0.96F, 0.96F, 0.96F, 1};
    Color pressed{0.78F, 0.78F, 0.78F, 1};
    Color selected = kWhite;
    Color disabled{0.78F, 0.78F, 0.78F, 0.5F};

    /// The control looks the same in every state.
    static constexpr Tints None() { return {kWhite, kWhite, kWhite, kWhite, kWhite}; }
};

/// A press selects it. It is hit through the image of its object or of a descendant.
class Control : public PointerHandler {
public:
    using PointerHandler::PointerHandler;

    Event<> selected;
    Event<> deselected;

    bool IsInteractable() const { return interactable_; }
    /// A control that is not interactable still swallows presses and clicks.
    void SetInteractable(bool interactable);
    /// Live and interactable.
    bool IsUsable() const { return IsLive() && interactable_; }

    const Tints& GetTints() const { return tints_; }
    void SetTints(const Tints& tints);
    /// What is tinted: the visual of the control's own object, unless another was set. May be null.
    Visual* Target() const;
    void SetTarget(Visual& target);

    bool IsSelected() const;
    void Select();
    /// What Return does: clicks a button, flips a toggle, opens a dropdown, starts editing. False when nothing
    /// happened.
    virtual bool Submit() { return false; }

    bool OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnClickLost() override;
    /// Submits.
    bool OnClick(const PointerEvent& event) override;
    void OnEnter(const PointerEvent& event) override;
    void OnExit(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    friend class Scene;

    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// The selected control sees each key first; true keeps it from the dialog.
    virtual bool OnKey(const KeyStroke& /*stroke*/) { return false; }

    void NoteSelection(bool isSelected);
    Color CurrentTint() const;
    void RefreshTint();

    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    Tints tints_;
    Weak<Visual> target_;
};

}  // namespace vintaro
