// The keyboard of one dialog: its Tab order, its scroll views and what Esc does. While it is the latest active scope,
// the TarvoDialogInputHub hands it the keys. Tab follows the order of registration; the arrows move to the nearest
// control on the screen that way, and scroll where none is in sight; Return and Space use the focused control.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "scene/component.h"
#include "scene/control.h"
#include "scene/scroll_view.h"

namespace vintaro {

/// Lives on the dialog's root and deactivates itself when that is hidden. Destroyed controls drop out by themselves.
class TarvoDialogInputScope final : public Component {
public:
    using Component::Component;

    /// The scope on `root`, added when missing.
    static TarvoDialogInputScope& Attach(SceneObject& root);

    /// Without one, Esc is swallowed.
    void SetCancelAction(std::function<void()> action) { onCancel_ = std::move(action); }
    /// What Return does when the focused control does nothing with it, as a radio that is on already.
    void SetSubmitAction(std::function<void()> action) { onSubmit_ = std::move(action); }
    /// Without a usable one, the first usable control in reading order is focused: the top left one in sight.
    void SetFirstFocus(Weak<Control> control) { firstFocus_ = std::move(control); }
    /// Gets the four arrow keys first, and returns true for one that it used.
    void SetDirectionalKeyHandler(std::function<bool(Key)> handler) { directionalKeyHandler_ = std::move(handler); }

    /// Appends the control to the Tab order and gives it a focus ring.
    void RegisterFocusable(Control& control);
    void UnregisterFocusable(Control& control);
    void RegisterScrollView(ScrollView& scrollView);
    /// Forgets everything but the cancel action.
    void ClearRegistrations();

    /// Takes the keyboard. The first focus is given in the next frame.
    void Activate();
    void Deactivate();
    bool IsActive() const { return isActive_; }

    /// The selected control when it is one of this scope's, else the one that the scope focused last; may be null.
    Control* FocusedSelectable() const;
    void FocusFirst();
    /// For a press on what takes no focus, as a text with links: the focus comes back to where it was.
    void KeepFocusThroughPress() { pendingRefocus_ = true; }
    /// One Tab step, which also scrolls the control into view.
    void MoveFocus(bool reverse);
    /// What Return does. False when nothing took it.
    bool TrySubmitFocused();

private:
    friend class TarvoDialogInputHub;

    void OnDisable() override { Deactivate(); }

    /// One frame of the scope that is on top.
    void Route();
    /// False for a key that leaves the frame's wheel to be routed.
    bool RouteKey(const KeyStroke& stroke);
    bool RouteArrow(Key key);
    /// To the nearest usable control that way that is in sight, or a step of the list that holds the focus towards
    /// the controls hidden that way. False when there is neither.
    bool MoveFocusToward(Key key);
    /// What Space does: what Return does to a control that is not typed into.
    bool PressFocused();
    /// The control that a rebuilt body made in place of the focused one, else the one now at its place in the order.
    void RefocusLost();
    /// Gives the focus back to the focused control once it is usable again, as a button is after the request that it
    /// made, when the player has not moved the focus meanwhile.
    void AwaitFocusBack();
    /// Remembers the focused control, so that one made in its place can take the focus over.
    void NoteFocus();
    /// Positive notches go towards the top.
    bool Scroll(float notches);
    /// Another scope is about to cover this one.
    void Suspend();
    void Focus(Control& control);
    /// Focuses and scrolls into view.
    void FocusAndReveal(Control& control);
    int IndexOf(const Control* control) const;

    std::vector<Weak<Control>> focusOrder_;
    std::vector<Weak<ScrollView>> scrollViews_;
    Weak<Control> firstFocus_;
    Weak<Control> focusedSelectable_;
    /// Where the focus last was: the path of its object and its place in the Tab order. Empty when nothing had it.
    std::string focusedPath_;
    int focusedIndex_ = -1;
    Weak<Control> notedFocus_;
    /// Where the caret and the selection's other end stood in the focused text field while it was typed into.
    struct Editing {
        int anchor = 0;
        int caret = 0;
    };
    std::optional<Editing> editing_;
    std::function<void()> onCancel_;
    std::function<void()> onSubmit_;
    std::function<bool(Key)> directionalKeyHandler_;
    int64_t activationFrame_ = -1;
    bool isActive_ = false;
    bool pendingInitialFocus_ = false;
    bool pendingRefocus_ = false;
    /// The focused control was selected when last seen, or still waits to be usable again.
    bool awaitsFocusBack_ = false;
};

}  // namespace vintaro
