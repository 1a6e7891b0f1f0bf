// Fills a rectangle with a flat colour or a tinted sprite.
#pragma once

#include "scene/sprite.h"
#include "scene/visual.h"

namespace vintaro {

/// Takes hits unless told otherwise.
class Image final : public Visual {
public:
    explicit Image(SceneObject& object, Color color = kWhite);
    Image(SceneObject& object, Sprite sprite, Color color = kWhite);

    Image& SetColor(Color color);
    Image& SetTakesHits(bool takesHits);

    const Sprite& GetSprite() const { return sprite_; }
    /// An empty sprite gives a flat fill.
    Image& SetSprite(Sprite sprite);
    /// Shows the sprite centred and as large as fits, instead of stretching it.
    Image& SetKeepAspect(bool keepAspect);

    /// Rounds a flat fill and its border. Half the shorter side or more gives a pill or a disc.
    float CornerRadius() const { return cornerRadius_; }
    Image& SetCornerRadius(float radius);
    /// A line just inside the edge of a flat fill; over a transparent fill it is a frame or a ring.
    Image& SetBorder(float width, Color color);
    Color BorderColor() const { return borderColor_; }

    void Paint(detail::Painter& painter, const Rect& bounds, Color tint) const override;

private:
    Sprite sprite_;
    bool keepAspect_ = false;
    float cornerRadius_ = 0;
    float borderWidth_ = 0;
    Color borderColor_ = kTransparent;
};

}  // namespace vintaro
