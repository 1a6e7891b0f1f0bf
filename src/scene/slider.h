// A horizontal slider. It builds its own parts, which the caller may restyle:
// "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
#pragma once

#include "scene/control.h"

namespace vintaro {

class Image;

/// While selected it takes Left and Right.
class Slider final : public Control {
public:
    /// Values are multiples of `step` above `min`; a step of 0 allows any.
    Slider(SceneObject& object, float min, float max, float step = 0);

    Event<float> changed;

    float Value() const { return value_; }
    void SetValue(float value, Notify notify = Notify::Yes);

    Image& Background() const { return background_; }
    Image& Fill() const { return fill_; }
    Image& Handle() const { return handle_; }

    bool OnPress(const PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }
    bool OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    bool OnKey(const KeyStroke& stroke) override;
    void MoveTo(Vec2 point);
    void PlaceParts();

    float min_;
    float max_;
    float step_;
    float value_;
    Image& background_;
    Image& fill_;
    Image& handle_;
};

}  // namespace vintaro
