#include "ui/input/tarvo_dialog_input_scope.h"

#include <algorithm>
#include <utility>

#include "base/runtime.h"
#include "platform/device.h"
#include "scene/scene.h"
#include "ui/input/tarvo_dialog_input_hub.h"
#include "ui/input/tarvo_selectable_focus_ring.h"

namespace vintaro {

namespace {

constexpr float kFallbackSensitivity = 40;
/// Room for the focus ring and a little air around a control that Tab scrolls into view.
constexpr float kRevealMargin = 4 * TarvoSelectableFocusRing::BorderWidth;

bool IsUsable(const Weak<Control>& control) {
    return control && control->IsUsable();
}

/// False when there is nothing to scroll.
bool ApplyScrollDelta(ScrollView& view, float notches) {
    if (view.Overflow().y <= 0) return false;
    const float sensitivity = view.Sensitivity() > 0 ? view.Sensitivity() : kFallbackSensitivity;
    view.StopMovement();
    view.SetOffset(view.Offset() - Vec2{0, sensitivity * notches});
    return true;
}

}  // namespace

TarvoDialogInputScope& TarvoDialogInputScope::Attach(SceneObject& root) {
    TarvoDialogInputHub::EnsureExists();
    return root.Ensure<TarvoDialogInputScope>();
}

void TarvoDialogInputScope::RegisterFocusable(Control& control) {
    if (IndexOf(&control) >= 0) return;
    std::erase_if(focusOrder_, [](const auto& entry) { return !entry; });
    TarvoSelectableFocusRing::Ensure(control);
    focusOrder_.emplace_back(control);
}

void TarvoDialogInputScope::UnregisterFocusable(Control& control) {
    std::erase(focusOrder_, Weak<Control>(control));
    if (focusedSelectable_.Get() == &control) focusedSelectable_ = nullptr;
}

void TarvoDialogInputScope::RegisterScrollView(ScrollView& scrollView) {
    std::erase_if(scrollViews_, [](const auto& entry) { return !entry; });
    if (std::ranges::count(scrollViews_, Weak<ScrollView>(scrollView)) == 0) scrollViews_.emplace_back(scrollView);
}

void TarvoDialogInputScope::ClearRegistrations() {
    focusOrder_.clear();
    scrollViews_.clear();
    firstFocus_ = nullptr;
    onSubmit_ = nullptr;
    directionalKeyHandler_ = nullptr;
}

void TarvoDialogInputScope::Activate() {
    if (isActive_) return;
    isActive_ = true;
    activationFrame_ = Now::Frame();
    pendingInitialFocus_ = true;
    TarvoDialogInputHub::Push(*this);
}

void TarvoDialogInputScope::Deactivate() {
    if (!isActive_) return;
    isActive_ = false;
    activationFrame_ = -1;
    pendingInitialFocus_ = false;
    pendingRefocus_ = false;
    focusedSelectable_ = nullptr;
    TarvoDialogInputHub::Pop(*this);
    Object().GetScene().Select(nullptr);
}

Control* TarvoDialogInputScope::FocusedSelectable() const {
    Control* selected = Object().GetScene().Selected();
    return IndexOf(selected) >= 0 ? selected : focusedSelectable_.Get();
}

void TarvoDialogInputScope::FocusFirst() {
    pendingInitialFocus_ = false;
    if (IsUsable(firstFocus_)) {
        Focus(*firstFocus_);
    } else if (const auto first = std::ranges::find_if(focusOrder_, IsUsable); first != focusOrder_.end()) {
        Focus(**first);
    }
}

void TarvoDialogInputScope::MoveFocus(bool reverse) {
    const int count = static_cast<int>(focusOrder_.size());
    int index = IndexOf(FocusedSelectable());
    if (index < 0 && reverse) index = 0;
    for (int step = 0; step < count; ++step) {
        index = (index + (reverse ? count - 1 : 1)) % count;
        const Weak<Control> control = focusOrder_[index];
        if (!IsUsable(control)) continue;

        // Leaving a text input runs its handlers, which may rebuild the dialog.
        Focus(*control);
        if (!control) return;
        if (auto* view = control->Object().Parent()->GetInParents<ScrollView>()) {
            view->ScrollIntoView(control->Object(), kRevealMargin);
        }
        return;
    }
}

bool TarvoDialogInputScope::TrySubmitFocused() {
    Control* focused = FocusedSelectable();
    return focused != nullptr && focused->IsUsable() && focused->Submit();
}

void TarvoDialogInputScope::Route() {
    const Scene& scene = Object().GetScene();
    // The key that opened the dialog must not also act in it.
    if (activationFrame_ == Now::Frame()) return;

    const bool refocus = std::exchange(pendingRefocus_, false);
    if (pendingInitialFocus_) {
        FocusFirst();
    } else if (refocus && scene.Selected() == nullptr && IsUsable(focusedSelectable_)) {
        Focus(*focusedSelectable_);
    }
    // A click moves the focus as Tab does.
    focusedSelectable_ = FocusedSelectable();

    if (scene.UnusedKey() && RouteKey(*scene.UnusedKey())) return;
    if (scene.UnusedWheel() != 0) Scroll(scene.UnusedWheel());
}

bool TarvoDialogInputScope::RouteKey(const KeyStroke& stroke) {
    switch (stroke.key) {
        case Key::Escape:
            // A held key would otherwise go on through every dialog beneath. The action may replace itself.
            if (const auto cancel = onCancel_; cancel && !stroke.repeat) cancel();
            return true;
        case Key::Return:
            if (const auto submit = onSubmit_; !stroke.repeat && !TrySubmitFocused() && submit) submit();
            return true;
        case Key::Tab:
            MoveFocus(stroke.shift);
            return true;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            return RouteArrow(stroke.key);
        default:
            return false;
    }
}

bool TarvoDialogInputScope::RouteArrow(Key key) {
    if (const auto handler = directionalKeyHandler_; handler && handler(key)) return true;
    return (key == Key::Up && Scroll(1)) || (key == Key::Down && Scroll(-1));
}

bool TarvoDialogInputScope::Scroll(float notches) {
    std::vector<ScrollView*> views;
    for (const auto& view : scrollViews_) {
        if (view && view->IsLive() && view->Axes() == ScrollAxes::Vertical) views.push_back(view.Get());
    }
    const auto scroll = [notches](ScrollView* view) { return ApplyScrollDelta(*view, notches); };
    const auto scrollFirst = [&](const auto& matches) {
        const auto found = std::ranges::find_if(views, matches);
        return found != views.end() && scroll(*found);
    };
    const auto isUnderPointer = [](ScrollView* view) {
        return view->Viewport().Rect().Contains(Device::Input().pointer);
    };
    const auto holdsFocus = [focused = FocusedSelectable()](ScrollView* view) {
        return focused != nullptr && focused->Object().IsWithin(view->Object());
    };
    return scrollFirst(isUnderPointer) || scrollFirst(holdsFocus) || std::ranges::any_of(views, scroll);
}

void TarvoDialogInputScope::Suspend() {
    focusedSelectable_ = FocusedSelectable();
    pendingRefocus_ = true;
}

void TarvoDialogInputScope::Focus(Control& control) {
    focusedSelectable_ = control;
    control.Select();
}

int TarvoDialogInputScope::IndexOf(const Control* control) const {
    if (control == nullptr) return -1;
    const auto found = std::ranges::find(focusOrder_, control, &Weak<Control>::Get);
    return found != focusOrder_.end() ? static_cast<int>(found - focusOrder_.begin()) : -1;
}

}  // namespace vintaro
