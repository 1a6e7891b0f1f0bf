/*
 * Stores what an image looks like and paints it either as a flat fill with an optional border or
 * as a sprite. The setters go through SetShown, so setting an equal value costs no redraw.
 */
#include "scene/image.h"

#include <algorithm>

#include "scene/internal/painter.h"

namespace vintaro {

Image::Image(SceneObject& object, Color color) : Image(object, Sprite(), color) {}

Image::Image(SceneObject& object, Sprite sprite, Color color)
    : Visual(object, color, true), sprite_(std::move(sprite)) {}

Image& Image::SetColor(Color color) {
    Visual::SetColor(color);
    return *this;
}

Image& Image::SetTakesHits(bool takesHits) {
    Visual::SetTakesHits(takesHits);
    return *this;
}

Image& Image::SetSprite(Sprite sprite) {
    SetShown(sprite_, std::move(sprite));
    return *this;
}

Image& Image::SetKeepAspect(bool keepAspect) {
    SetShown(keepAspect_, keepAspect);
    return *this;
}

Image& Image::SetCornerRadius(float radius) {
    SetShown(cornerRadius_, radius);
    return *this;
}

Image& Image::SetBorder(float width, Color color) {
    SetShown(borderWidth_, width);
    SetShown(borderColor_, color);
    return *this;
}

void Image::Paint(detail::Painter& painter, const Rect& bounds, Color tint) const {
    if (!sprite_) {
        painter.Fill(bounds, GetColor() * tint, cornerRadius_);
        // Drawn after the fill so that it lies on top. It takes the tint but not the image's own
        // colour, which is why a transparent fill can still have a visible border.
        if (borderWidth_ > 0) painter.Frame(bounds, borderColor_ * tint, borderWidth_, cornerRadius_);
        return;
    }
    const Vec2 shape = sprite_.WorldSize();
    // The smaller ratio makes both sides fit: a 200 by 100 sprite in 100 by 100 is scaled by 0.5
    // to 100 by 50.
    const Vec2 fitted = shape * std::min(bounds.width / shape.x, bounds.height / shape.y);
    painter.DrawSprite(sprite_, keepAspect_ ? Rect::FromCenter(bounds.Center(), fitted) : bounds, GetColor() * tint, 0);
}

}  // namespace vintaro
