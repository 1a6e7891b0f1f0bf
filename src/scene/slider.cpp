/*
 * Turns presses, drags and arrow keys into a value between two bounds. Each of them goes through
 * SetValue, which rounds, clamps, places the fill and the handle, and then fires the event. The
 * pointer is measured against the handle's slide area, which has the same side insets as the fill
 * area, so both parts meet at the same point.
 */
#include "scene/slider.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "platform/input.h"
#include "scene/image.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace {

constexpr float kTrackInset = 8;
constexpr float kHandleWidth = 20;
/// An arrow key moves by one step, but by no less than this share of the range.
constexpr float kSmallestKeyStep = 0.01F;
constexpr Color kBackgroundColor{0.2F, 0.2F, 0.2F, 1};
constexpr Color kFillColor{0.6F, 0.6F, 0.6F, 1};

}  // namespace

Slider::Slider(SceneObject& object, float min, float max, float step)
    : Control(object),
      min_(min),
      max_(max),
      step_(step),
      value_(min),
      background_(object.AddChild("Background").Add<Image>(kBackgroundColor)),
      fill_(object.AddChild("Fill Area").AddChild("Fill").Add<Image>(kFillColor)),
      handle_(object.AddChild("Handle Slide Area").AddChild("Handle").Add<Image>(kWhite)) {
    fill_.Object().Parent()->Rect().Span({0, 0.25F}, {1, 0.75F}, Insets::Of(kTrackInset, 0));
    handle_.Object().Parent()->Rect().Stretch(Insets::Of(kTrackInset, 0));
    // Called directly, because SetValue would return early for the starting value.
    PlaceParts();
    handle_.Object().Rect().SetWidth(kHandleWidth);
    SetTarget(handle_);
}

void Slider::SetValue(float value, Notify notify) {
    if (step_ > 0) value = min_ + std::nearbyint((value - min_) / step_) * step_;
    // Rounding can pass the upper bound: from 0 to 11 in steps of 4, a value of 11 rounds to 12
    // and is brought back to 11.
    value = Clamp(value, min_, max_);
    // An unchanged value fires nothing, so a listener may set the same value again without a loop.
    if (std::exchange(value_, value) == value) return;
    PlaceParts();
    if (notify == Notify::Yes) changed.Fire(value);
}

bool Slider::OnPress(const PointerEvent& event) {
    MoveTo(event.position);
    return Control::OnPress(event);
}

bool Slider::OnBeginDrag(const PointerEvent& /*event*/) {
    return IsUsable();
}

void Slider::OnDrag(const PointerEvent& event) {
    MoveTo(event.position);
}

bool Slider::OnKey(const KeyStroke& stroke) {
    if (stroke.key != Key::Left && stroke.key != Key::Right) return false;
    // Without a step, a range of 50 moves by 0.5 per key.
    const float distance = std::max(step_, (max_ - min_) * kSmallestKeyStep);
    SetValue(stroke.key == Key::Left ? value_ - distance : value_ + distance);
    return true;
}

void Slider::MoveTo(Vec2 point) {
    const Rect track = handle_.Object().Parent()->Rect().ScreenBounds();
    // On a track 200 wide, a point 50 from its left end gives 0.25, which is 10 in a range from 0
    // to 40.
    if (IsUsable() && track.width > 0) SetValue(Lerp(min_, max_, (point.x - track.x) / track.width));
}

void Slider::PlaceParts() {
    const float share = Clamp01((value_ - min_) / (max_ - min_));
    fill_.Object().Rect().SetAnchors({0, 0}, {share, 1});
    UiRect& handle = handle_.Object().Rect();
    // Only the horizontal anchors follow the value; the vertical ones stay as the caller styled
    // them.
    handle.SetAnchors({share, handle.AnchorMin().y}, {share, handle.AnchorMax().y});
}

}  // namespace vintaro
