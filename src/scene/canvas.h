// Components that decide how a whole branch of images and labels is drawn: its order, its clip and its opacity.
#pragma once

#include "scene/component.h"

namespace vintaro {

/// Gives a branch a sort order of its own and frees it from the clips above it. Higher orders are drawn later and hit
/// first; equal ones go depth first. Objects below no canvas have order 0, and the world lies beneath all of them.
class Canvas final : public Component {
public:
    explicit Canvas(SceneObject& object, int sortOrder = 0);

    int SortOrder() const { return sortOrder_; }
    Canvas& SetSortOrder(int sortOrder);

private:
    int sortOrder_;
};

/// Limits the drawing and the hits of the object's descendants to its rectangle.
class Clip final : public Component {
public:
    explicit Clip(SceneObject& object);
};

/// Multiplies the alpha of the object and its descendants. They still take hits.
class Opacity final : public Component {
public:
    explicit Opacity(SceneObject& object, float alpha = 1);

    float Alpha() const { return alpha_; }
    Opacity& SetAlpha(float alpha);

private:
    float alpha_;
};

}  // namespace vintaro
