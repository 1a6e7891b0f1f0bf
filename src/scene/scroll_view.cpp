/*
 * Lets the player scroll content behind a clipping viewport along at most one axis. Drag, wheel,
 * scrollbar and calls from code all end in MoveTo, which clamps to Overflow, shifts the content
 * and places the handle. No offset is stored: Offset reads it back from the content's rect. During
 * a drag LateTick turns the summed movement into a velocity once a frame, and after release that
 * velocity drives the glide until it is slow or meets an end.
 */
#include "scene/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/runtime.h"
#include "platform/device.h"
#include "platform/input.h"
#include "scene/canvas.h"
#include "scene/image.h"
#include "scene/layout.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace {

/// Less overflow than this is a rounding error.
constexpr float kLeastOverflow = 0.5F;
/// In units per second.
constexpr float kSlowestFlick = 200;
constexpr float kSlowestGlide = 20;
/// The share of its speed that a glide keeps after one second.
constexpr float kGlideDecay = 0.1F;
constexpr float kSmallestHandleShare = 0.08F;

/// Dragging the handle scrolls; pressing beside it brings it there first.
class Scrollbar final : public PointerHandler {
public:
    Scrollbar(SceneObject& object, ScrollView& view, const SceneObject& handle)
        : PointerHandler(object), view_(view), handle_(handle) {}

    bool OnPress(const PointerEvent& event) override {
        const Rect handle = handle_.Rect().ScreenBounds();
        // A press on the handle keeps its distance to the lower end, so the handle does not jump;
        // a press beside it centres the handle on the pointer.
        grip_ = handle.Contains(event.position) ? event.position.y - handle.y : handle.height / 2;
        OnDrag(event);
        return true;
    }
    bool OnClick(const PointerEvent& /*event*/) override { return true; }
    bool DragsAtOnce() const override { return true; }
    bool OnBeginDrag(const PointerEvent& /*event*/) override { return true; }
    void OnDrag(const PointerEvent& event) override {
        const Rect track = Object().Rect().ScreenBounds();
        const float travel = track.height - handle_.Rect().Height();
        // With a track of 200 and a handle of 50, a pointer 95 above the track's lower end and a
        // grip of 20 give 75 / 150 = 0.5. A handle as long as the track leaves no travel to divide
        // by.
        if (travel > 0) view_.SetVerticalPosition((event.position.y - grip_ - track.y) / travel);
    }

private:
    ScrollView& view_;
    const SceneObject& handle_;
    /// From the handle's lower end to where it is held.
    float grip_ = 0;
};

/// How far to move a window so that it shows a stretch; when it cannot show all, it shows the start.
float ShiftToShow(float windowStart, float windowEnd, float start, float end) {
    // For a window from 0 to 100, a stretch from 120 to 150 gives 50 and one from -30 to 10 gives
    // -30. One from 20 to 200 is too long, so min picks 20 over 100.
    return std::min(start - windowStart, std::max(0.0F, end - windowEnd));
}

}  // namespace

ScrollView::ScrollView(SceneObject& object, ScrollAxes axes)
    : PointerHandler(object),
      viewport_(object.AddChild("Viewport")),
      background_(viewport_.Add<Image>(kTransparent)),
      content_(viewport_.AddChild("Content")),
      axes_(axes) {
    viewport_.Add<Clip>();
    if (axes == ScrollAxes::Horizontal) {
        content_.Rect().SetPivot({0, 0.5F}).Span({0, 0}, {0, 1});
    } else {
        content_.Rect().StretchTop();
    }
}

ScrollView& ScrollView::SetAxes(ScrollAxes axes) {
    // LateTick does not ask Direction, so a glide along the old axis would otherwise go on.
    if (std::exchange(axes_, axes) != axes) velocity_ = {};
    return *this;
}

ScrollView& ScrollView::SetSensitivity(float sensitivity) {
    sensitivity_ = sensitivity;
    return *this;
}

ScrollView& ScrollView::SetInertia(bool inertia) {
    inertia_ = inertia;
    return *this;
}

ScrollView& ScrollView::AddScrollbar(float width, Color track, Color handle) {
    viewport_.Rect().SetOffsets(viewport_.Rect().OffsetMin(), viewport_.Rect().OffsetMax() - Vec2{width, 0});
    SceneObject& bar = Object().AddChild("Scrollbar");
    bar.Rect().Span({1, 0}, {1, 1}, {.left = -width});
    bar.Add<Image>(track);
    handle_ = bar.AddChild("Handle");
    handle_->Add<Image>(handle).SetCornerRadius(width / 2);
    bar.Add<Scrollbar>(*this, *handle_);
    return *this;
}

Vec2 ScrollView::Overflow() const {
    const Vec2 excess = content_.Rect().Size() - viewport_.Rect().Size();
    return {excess.x < kLeastOverflow ? 0 : excess.x, excess.y < kLeastOverflow ? 0 : excess.y};
}

Vec2 ScrollView::Offset() const {
    const Rect view = Rect::FromCorners({}, viewport_.Rect().Size());
    const Rect content = content_.Rect().BoundsWithin(view);
    const Vec2 overflow = Overflow();
    // Y points up: with a viewport 100 high and the content's top at 150, the vertical offset is
    // 50.
    return {Clamp(-content.Left(), 0.0F, overflow.x), Clamp(content.Top() - view.Top(), 0.0F, overflow.y)};
}

void ScrollView::SetOffset(Vec2 offset) {
    // The glide calls MoveTo directly, because coming through here would end it after one frame.
    velocity_ = {};
    MoveTo(offset);
}

float ScrollView::VerticalPosition() const {
    const float overflow = Overflow().y;
    return overflow > 0 ? 1 - Offset().y / overflow : 1;
}

void ScrollView::SetVerticalPosition(float position) {
    SetOffset({Offset().x, (1 - Clamp01(position)) * Overflow().y});
}

void ScrollView::ScrollIntoView(SceneObject& object, float margin) {
    RebuildLayout(object);
    // Brings the content back into range before anything is measured, since the shift below is
    // added to the clamped Offset.
    MoveTo(Offset());
    const Rect view = viewport_.Rect().ScreenBounds();
    const Rect wanted = Insets::All(-margin).Shrink(object.Rect().ScreenBounds());
    SetOffset(Offset() + Vec2{ShiftToShow(view.Left(), view.Right(), wanted.Left(), wanted.Right()),
                              ShiftToShow(-view.Top(), -view.Bottom(), -wanted.Top(), -wanted.Bottom())});
}

void ScrollView::StopMovement() {
    dragging_ = false;
    velocity_ = {};
}

bool ScrollView::OnBeginDrag(const PointerEvent& /*event*/) {
    velocity_ = draggedThisFrame_ = {};
    dragging_ = Direction() != Vec2{};
    return dragging_;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!dragging_) return;
    const Vec2 movement = event.delta * Direction();
    draggedThisFrame_ += movement;
    MoveTo(Offset() + movement);
}

void ScrollView::OnEndDrag(const PointerEvent& /*event*/) {
    dragging_ = false;
    if (!inertia_ || velocity_.Length() < kSlowestFlick) velocity_ = {};
}

bool ScrollView::OnWheel(const PointerEvent& event) {
    const Vec2 direction = Direction();
    if (direction == Vec2{}) return false;
    // Squaring the direction drops its sign, so a positive wheel lowers the offset on either axis.
    SetOffset(Offset() - direction * direction * (event.wheel * sensitivity_));
    return true;
}

void ScrollView::OnDisable() {
    StopMovement();
}

void ScrollView::LateTick() {
    const float seconds = Now::Delta();
    if (seconds <= 0) return;
    if (dragging_) {
        // Averaging evens out jumpy frames: a velocity of 400 and a movement of 10 in 0.02 seconds
        // give (400 + 500) / 2 = 450. A pointer held still halves the velocity each frame, so a
        // long enough pause before release leaves no flick.
        velocity_ = (velocity_ + std::exchange(draggedThisFrame_, {}) / seconds) / 2;
        return;
    }
    if (velocity_ == Vec2{}) return;

    const std::vector<Touch>& touches = Device::Input().touches;
    const bool caught = !touches.empty() && touches.front().phase == TouchPhase::Began;
    const Vec2 before = Offset();
    if (!caught) MoveTo(before + velocity_ * seconds);
    // The power makes the slowdown depend on elapsed time and not on the frame rate.
    velocity_ = velocity_ * std::pow(kGlideDecay, seconds);
    // An unchanged offset means that the content met an end or that a new touch caught it.
    if (Offset() == before || velocity_.Length() < kSlowestGlide) velocity_ = {};
}

void ScrollView::OnLaidOut() {
    MoveTo(Offset());
}

Vec2 ScrollView::Direction() const {
    const Vec2 overflow = Overflow();
    if (axes_ == ScrollAxes::Vertical && overflow.y > 0) return {0, 1};
    if (axes_ == ScrollAxes::Horizontal && overflow.x > 0) return {-1, 0};
    return {};
}

void ScrollView::MoveTo(Vec2 offset) {
    constexpr float kNegligible = 0.01F;
    UiRect& rect = content_.Rect();
    const Rect view = Rect::FromCorners({}, viewport_.Rect().Size());
    const Rect content = rect.BoundsWithin(view);
    const Vec2 overflow = Overflow();
    Vec2 shift{-Clamp(offset.x, 0.0F, overflow.x) - content.Left(),
               Clamp(offset.y, 0.0F, overflow.y) + view.Top() - content.Top()};

    // Content with a central pivot stays where its owner put it for as long as it fits.
    if (overflow.x == 0 && rect.Pivot().x == 0.5F) shift.x = 0;
    if (overflow.y == 0 && rect.Pivot().y == 0.5F) shift.y = 0;
    if (shift.Length() > kNegligible) rect.SetPosition(rect.Position() + shift);
    // Needed even without a shift, because a change of size alone alters the handle.
    PlaceHandle();
}

void ScrollView::PlaceHandle() {
    if (!handle_) return;
    const float visible = viewport_.Rect().Height();
    // A visible height of 100 with an overflow of 300 gives a quarter of the track; the lower
    // bound keeps the handle of very long content large enough to grab.
    const float share = std::max(kSmallestHandleShare, Clamp01(visible / (visible + Overflow().y)));
    const float bottom = VerticalPosition() * (1 - share);
    handle_->Rect().SetAnchors({0, bottom}, {1, bottom + share});
}

}  // namespace vintaro
