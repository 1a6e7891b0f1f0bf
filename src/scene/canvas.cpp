/*
 * Each constructor enters its component in a slot of the object's state, and later changes go
 * through SetShown.
 */
#include "scene/canvas.h"

#include "base/numeric.h"
#include "scene/scene_object.h"

namespace vintaro {

Canvas::Canvas(SceneObject& object, int sortOrder) : Component(object), sortOrder_(sortOrder) {
    detail::Occupy(object.State().canvas, this);
}

Canvas& Canvas::SetSortOrder(int sortOrder) {
    SetShown(sortOrder_, sortOrder);
    return *this;
}

Clip::Clip(SceneObject& object) : Component(object) {
    detail::Occupy(object.State().clip, this);
}

// Clamped here and in SetAlpha, so Alpha() stays within 0 and 1: 1.5 is stored as 1.
Opacity::Opacity(SceneObject& object, float alpha) : Component(object), alpha_(Clamp01(alpha)) {
    detail::Occupy(object.State().opacity, this);
}

Opacity& Opacity::SetAlpha(float alpha) {
    SetShown(alpha_, Clamp01(alpha));
    return *this;
}

}  // namespace vintaro
