// Shows part of a larger content and moves it by drag and wheel, never past its ends. It builds its own parts:
// "Viewport", which clips and has a transparent image that takes hits, and "Viewport/Content", which starts
// top-stretched. Give the content its size, usually with a VerticalLayout and a HeightFitter.
#pragma once

#include <optional>

#include "base/color.h"
#include "scene/pointer.h"

namespace vintaro {

class Image;

enum class ScrollAxes { None, Horizontal, Vertical };

/// Takes a drag or the wheel only while it has something to scroll.
class ScrollView final : public PointerHandler {
public:
    static constexpr float kDefaultSensitivity = 50;

    /// A horizontal view starts with its content along the left edge, at full height.
    explicit ScrollView(SceneObject& object, ScrollAxes axes = ScrollAxes::Vertical);

    SceneObject& Viewport() const { return viewport_; }
    Image& Background() const { return background_; }
    SceneObject& Content() const { return content_; }

    ScrollAxes Axes() const { return axes_; }
    /// Decides what the player can move; None freezes the view. Code can always scroll it.
    ScrollView& SetAxes(ScrollAxes axes);
    /// Units per wheel notch.
    float Sensitivity() const { return sensitivity_; }
    ScrollView& SetSensitivity(float sensitivity);
    /// Whether the content glides on after a flick; on unless told otherwise.
    ScrollView& SetInertia(bool inertia);
    /// Adds "Scrollbar" with its "Handle" along the right edge, and narrows the viewport by its width.
    ScrollView& AddScrollbar(float width, Color track, Color handle);

    /// By how much the content is wider and higher than the viewport; never negative.
    Vec2 Overflow() const;
    /// How far the view has moved from the content's left and top edges, from 0 to Overflow.
    Vec2 Offset() const;
    void SetOffset(Vec2 offset);
    /// 1 is the top and 0 the bottom.
    float VerticalPosition() const;
    void SetVerticalPosition(float position);
    /// Lays out, then moves just far enough to show a descendant of the content with `margin` around it.
    void ScrollIntoView(SceneObject& object, float margin = 0);
    /// Ends a glide, and lets go of a drag in progress.
    void StopMovement();

    bool OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool OnWheel(const PointerEvent& event) override;

private:
    void OnDisable() override;
    void LateTick() override;
    void OnLaidOut() override;

    /// The change of offset for a movement of one unit along the player's axis; zero when there is nothing to move.
    Vec2 Direction() const;
    void MoveTo(Vec2 offset);
    void PlaceHandle();

    SceneObject& viewport_;
    Image& background_;
    SceneObject& content_;
    Weak<SceneObject> handle_;
    ScrollAxes axes_;
    float sensitivity_ = kDefaultSensitivity;
    bool inertia_ = true;
    bool dragging_ = false;
    Vec2 draggedThisFrame_;
    Vec2 velocity_;
};

}  // namespace vintaro
