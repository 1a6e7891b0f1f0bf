#include "ui/input/tarvo_dialog_input_scope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/runtime.h"
#include "platform/device.h"
#include "scene/scene.h"
#include "scene/text_input.h"
#include "ui/input/tarvo_dialog_input_hub.h"
#include "ui/input/tarvo_selectable_focus_ring.h"

namespace vintaro {

namespace {

constexpr float kFallbackSensitivity = 40;
/// Room for the focus ring and a little air around a control that Tab scrolls into view.
constexpr float kRevealMargin = 4 * TarvoSelectableFocusRing::BorderWidth;
/// In canvas units: controls whose centres are no farther apart along an arrow stand side by side across it.
constexpr float kBesideTolerance = 1;
/// An arrow prefers a control straight ahead to a nearer one that lies off to the side.
constexpr float kSidewaysWeight = 2;
/// In canvas units: a list that has moved this little from an end stands at it.
constexpr float kAtEndTolerance = 0.5F;

bool IsUsable(const Weak<Control>& control) {
    return control && control->IsUsable();
}

Rect BoundsOf(const Control& control) {
    return control.Object().Rect().ScreenBounds();
}

ScrollView* ScrollViewHolding(const Control& control) {
    const SceneObject* parent = control.Object().Parent();
    return parent != nullptr ? parent->GetInParents<ScrollView>() : nullptr;
}

/// Some of it shows, rather than being scrolled away.
bool IsInSight(const Control& control) {
    const ScrollView* view = ScrollViewHolding(control);
    return view == nullptr || BoundsOf(control).Intersection(view->Viewport().Rect().ScreenBounds()).has_value();
}

/// Top to bottom, and left to right along a line; the screen's y grows upwards.
bool ReadsBefore(const Rect& a, const Rect& b) {
    const float rise = a.Center().y - b.Center().y;
    if (std::abs(rise) > std::min(a.height, b.height) / 2) return rise > 0;
    return a.Left() < b.Left();
}

/// How far an arrow key has to go from one control to another: the gap between their facing edges, which is 0 from a
/// row to a button inside it, and the distance across weighed more.
struct Reach {
    float distance = 0;
    /// Of controls equally far, the one read first: the left one below or above, the upper one beside.
    float readingPlace = 0;

    bool IsNearerThan(const Reach& other) const {
        if (std::abs(distance - other.distance) > kBesideTolerance) return distance < other.distance;
        return readingPlace < other.readingPlace;
    }
};

/// None for a control that does not lie that way.
std::optional<Reach> ReachToward(Key key, const Rect& from, const Rect& to) {
    const bool vertical = key == Key::Up || key == Key::Down;
    const bool forward = key == Key::Up || key == Key::Right;
    const auto along = [vertical](const Rect& rect) {
        return std::pair{vertical ? rect.Bottom() : rect.Left(), vertical ? rect.Top() : rect.Right()};
    };
    const auto across = [vertical](const Rect& rect) {
        return std::pair{vertical ? rect.Left() : rect.Bottom(), vertical ? rect.Right() : rect.Top()};
    };
    const auto centre = [](const std::pair<float, float>& span) { return (span.first + span.second) / 2; };

    const auto [fromLow, fromHigh] = along(from);
    const auto [toLow, toHigh] = along(to);
    // Centres decide the way, so that a row and a button inside it lie beside each other.
    const float ahead = forward ? centre(along(to)) - centre(along(from)) : centre(along(from)) - centre(along(to));
    if (ahead <= kBesideTolerance) return std::nullopt;

    const float gap = forward ? toLow - fromHigh : fromLow - toHigh;
    const auto [fromStart, fromEnd] = across(from);
    const auto [toStart, toEnd] = across(to);
    const float aside = std::max(fromStart, toStart) - std::min(fromEnd, toEnd);
    // A control below a wide one and to the left of its centre is not to its left.
    if (gap < -kBesideTolerance && aside >= 0) return std::nullopt;
    return Reach{std::max(0.0F, gap) + kSidewaysWeight * std::max(0.0F, aside), vertical ? to.Left() : -to.Top()};
}

/// False when there is nothing to scroll.
bool ApplyScrollDelta(ScrollView& view, float notches) {
    if (view.Overflow().y <= 0) return false;
    const float sensitivity = view.Sensitivity() > 0 ? view.Sensitivity() : kFallbackSensitivity;
    view.StopMovement();
    view.SetOffset(view.Offset() - Vec2{0, sensitivity * notches});
    return true;
}

/// One step of a vertical list towards what it hides that way. False at its end.
bool StepToward(ScrollView& view, Key key) {
    if ((key != Key::Up && key != Key::Down) || view.Axes() != ScrollAxes::Vertical) return false;
    const bool atEnd =
        key == Key::Up ? view.Offset().y <= kAtEndTolerance : view.Offset().y >= view.Overflow().y - kAtEndTolerance;
    return !atEnd && ApplyScrollDelta(view, key == Key::Up ? 1 : -1);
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
    focusedPath_.clear();
    focusedIndex_ = -1;
    awaitsFocusBack_ = false;
    TarvoDialogInputHub::Pop(*this);
    Object().GetScene().Select(nullptr);
}

Control* TarvoDialogInputScope::FocusedSelectable() const {
    Control* selected = Object().GetScene().Selected();
    return IndexOf(selected) >= 0 ? selected : focusedSelectable_.Get();
}

void TarvoDialogInputScope::FocusFirst() {
    pendingInitialFocus_ = false;
    if (IsUsable(firstFocus_)) return Focus(*firstFocus_);

    // Buttons at the foot of a dialog are often made before what stands above them.
    Control* first = nullptr;
    for (const Weak<Control>& control : focusOrder_) {
        if (!IsUsable(control) || !IsInSight(*control)) continue;
        if (first == nullptr || ReadsBefore(BoundsOf(*control), BoundsOf(*first))) first = control.Get();
    }
    if (first == nullptr) {
        const auto usable = std::ranges::find_if(focusOrder_, IsUsable);
        if (usable != focusOrder_.end()) first = usable->Get();
    }
    if (first != nullptr) Focus(*first);
}

void TarvoDialogInputScope::MoveFocus(bool reverse) {
    const int count = static_cast<int>(focusOrder_.size());
    int index = IndexOf(FocusedSelectable());
    if (index < 0 && reverse) index = 0;
    for (int step = 0; step < count; ++step) {
        index = (index + (reverse ? count - 1 : 1)) % count;
        const Weak<Control> control = focusOrder_[index];
        if (!IsUsable(control)) continue;

        FocusAndReveal(*control);
        return;
    }
}

bool TarvoDialogInputScope::MoveFocusToward(Key key) {
    Control* focused = FocusedSelectable();
    if (focused == nullptr || !focused->IsLive()) return false;
    const Rect from = BoundsOf(*focused);
    ScrollView* list = ScrollViewHolding(*focused);

    Control* nearest = nullptr;
    Control* nearestInList = nullptr;
    Reach reach;
    Reach reachInList;
    for (const Weak<Control>& entry : focusOrder_) {
        if (entry.Get() == focused || !IsUsable(entry) || !IsInSight(*entry)) continue;
        const std::optional<Reach> found = ReachToward(key, from, BoundsOf(*entry));
        if (!found) continue;
        if (nearest == nullptr || found->IsNearerThan(reach)) {
            nearest = entry.Get();
            reach = *found;
        }
        const bool inList = list != nullptr && entry->Object().IsWithin(list->Object());
        if (inList && (nearestInList == nullptr || found->IsNearerThan(reachInList))) {
            nearestInList = entry.Get();
            reachInList = *found;
        }
    }
    // The focus leaves a list only once it has shown all that it holds that way.
    if (nearestInList != nullptr) {
        FocusAndReveal(*nearestInList);
        return true;
    }
    if (list != nullptr && StepToward(*list, key)) return true;
    if (nearest == nullptr) return false;
    FocusAndReveal(*nearest);
    return true;
}

bool TarvoDialogInputScope::TrySubmitFocused() {
    Control* focused = FocusedSelectable();
    return focused != nullptr && focused->IsUsable() && focused->Submit();
}

bool TarvoDialogInputScope::PressFocused() {
    const Control* focused = FocusedSelectable();
    return focused != nullptr && focused->Object().Get<TextInput>() == nullptr && TrySubmitFocused();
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
    } else if (!focusedPath_.empty() && (!focusedSelectable_ || !focusedSelectable_->IsLive())) {
        RefocusLost();
    }
    AwaitFocusBack();
    // A click moves the focus as Tab does.
    focusedSelectable_ = FocusedSelectable();
    NoteFocus();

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
        case Key::Space:
            return !stroke.repeat && PressFocused();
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
    if (MoveFocusToward(key)) return true;
    if ((key == Key::Up && Scroll(1)) || (key == Key::Down && Scroll(-1))) return true;
    // With nothing focused and nothing to scroll, an arrow starts where Tab does.
    if (FocusedSelectable() != nullptr || std::ranges::none_of(focusOrder_, IsUsable)) return false;
    MoveFocus(key == Key::Up || key == Key::Left);
    return true;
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

void TarvoDialogInputScope::RefocusLost() {
    const std::string path = std::exchange(focusedPath_, {});
    const int index = std::exchange(focusedIndex_, -1);
    if (Object().GetScene().Selected() != nullptr) return;

    // Of twins, as the rows of a list are, the one nearest the old place in the order.
    Control* successor = nullptr;
    const int count = static_cast<int>(focusOrder_.size());
    for (int at = 0, nearest = 0; at < count; ++at) {
        const Weak<Control>& control = focusOrder_[at];
        const int distance = std::abs(at - index);
        if (!IsUsable(control) || (successor != nullptr && distance >= nearest)) continue;
        if (control->Object().Path() != path) continue;
        successor = control.Get();
        nearest = distance;
    }
    for (int step = 0; successor == nullptr && step < count; ++step) {
        const Weak<Control>& control = focusOrder_[(std::clamp(index, 0, count - 1) + step) % count];
        if (IsUsable(control)) successor = control.Get();
    }
    if (successor == nullptr) return;
    // Selecting a text input afresh would select all its text, which the next key typed would replace: the one made
    // in place of the field being typed in goes on where its caret was.
    TextInput* field = successor->Object().Get<TextInput>();
    if (field == nullptr) {
        Focus(*successor);
    } else if (editing_ && successor->Object().Path() == path) {
        focusedSelectable_ = *successor;
        field->BeginEditingAt(editing_->anchor, editing_->caret);
    } else {
        focusedSelectable_ = *successor;
    }
}

void TarvoDialogInputScope::AwaitFocusBack() {
    // Only a control that becomes unusable loses the selection with nothing else taking it.
    const Control* selected = Object().GetScene().Selected();
    if (selected != nullptr || !awaitsFocusBack_ || !focusedSelectable_ || !focusedSelectable_->IsLive()) {
        awaitsFocusBack_ = selected != nullptr && IndexOf(selected) >= 0;
        return;
    }
    if (!IsUsable(focusedSelectable_)) return;
    // Selecting a text input would select all its text, which the next key typed would replace.
    awaitsFocusBack_ = focusedSelectable_->Object().Get<TextInput>() == nullptr;
    if (awaitsFocusBack_) Focus(*focusedSelectable_);
}

void TarvoDialogInputScope::NoteFocus() {
    const TextInput* field = focusedSelectable_ ? focusedSelectable_->Object().Get<TextInput>() : nullptr;
    editing_.reset();
    if (field != nullptr && field->IsEditing()) editing_ = Editing{field->SelectionAnchor(), field->CaretPosition()};
    // Once a frame while the dialog is open, so the path is only built anew for a control that has just been focused.
    if (focusedSelectable_ && focusedSelectable_ == notedFocus_ && !focusedPath_.empty()) return;
    const int index = IndexOf(focusedSelectable_.Get());
    if (index < 0) return;
    notedFocus_ = focusedSelectable_;
    focusedPath_ = focusedSelectable_->Object().Path();
    focusedIndex_ = index;
}

void TarvoDialogInputScope::Focus(Control& control) {
    focusedSelectable_ = control;
    control.Select();
}

void TarvoDialogInputScope::FocusAndReveal(Control& control) {
    // Leaving a text input runs its handlers, which may rebuild the dialog.
    const Weak<Control> target = control;
    Focus(control);
    if (!target) return;
    if (ScrollView* view = ScrollViewHolding(*target)) view->ScrollIntoView(target->Object(), kRevealMargin);
}

int TarvoDialogInputScope::IndexOf(const Control* control) const {
    if (control == nullptr) return -1;
    const auto found = std::ranges::find(focusOrder_, control, &Weak<Control>::Get);
    return found != focusOrder_.end() ? static_cast<int>(found - focusOrder_.begin()) : -1;
}

}  // namespace vintaro
