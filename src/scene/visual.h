// What images and labels share: they fill their object's rectangle, have a colour, and can take pointer hits.
#pragma once

#include "base/color.h"
#include "scene/component.h"

namespace vintaro {

namespace detail {
class Painter;
}

/// An object has at most one; adding a second throws. SetEnabled(false) hides it without hiding the children.
class Visual : public Component {
public:
    Color GetColor() const { return color_; }
    Visual& SetColor(Color color);
    /// A visual that takes hits does so on its whole rectangle, even where it is transparent.
    bool TakesHits() const { return takesHits_; }
    Visual& SetTakesHits(bool takesHits);

    /// What a control multiplies the colour with to show its state.
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color tint);

    /// What layout reads when the object has no layout sizes of its own.
    virtual float PreferredWidth() const { return 0; }
    virtual float HeightAt(float /*width*/) const { return 0; }
    /// `tint` joins the state tint and the opacity of the branch.
    virtual void Paint(detail::Painter& painter, const Rect& bounds, Color tint) const = 0;

protected:
    Visual(SceneObject& object, Color color, bool takesHits);

private:
    Color color_;
    Color stateTint_ = kWhite;
    bool takesHits_;
};

}  // namespace vintaro
