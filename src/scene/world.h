// Sprites and texts in the world, beneath all images and labels. They are centred on their object's world position,
// follow its scale, and take no hits.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/color.h"
#include "scene/component.h"
#include "scene/sprite.h"
#include "scene/text_style.h"

namespace vintaro {

namespace detail {
class Painter;
struct TextLayout;
}  // namespace detail

/// An object has at most one; adding a second throws. SetEnabled(false) hides it.
class WorldVisual : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    /// Higher orders are drawn later; equal ones go depth first.
    int DrawOrder() const { return drawOrder_; }
    void SetDrawOrder(int order);

    /// `center` is a screen point; `scale` turns the object's local units into logical pixels.
    virtual void Paint(detail::Painter& painter, Vec2 center, Vec2 scale) const = 0;

protected:
    WorldVisual(SceneObject& object, int drawOrder, Color color);

private:
    Color color_;
    int drawOrder_;
};

/// Sprite::WorldSize large at scale 1. With an empty sprite it is a flat square of one unit.
class WorldSprite final : public WorldVisual {
public:
    explicit WorldSprite(SceneObject& object, Sprite sprite = {}, int drawOrder = 0, Color color = kWhite);

    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite);
    /// Anticlockwise. Turned sprites are slower to draw.
    void SetRotation(float degrees);
    Rect WorldBounds() const;

    void Paint(detail::Painter& painter, Vec2 center, Vec2 scale) const override;

private:
    Vec2 LocalSize() const;

    Sprite sprite_;
    float degrees_ = 0;
};

/// Centred lines that are never distorted: only the horizontal scale sizes them.
class WorldText final : public WorldVisual {
public:
    /// `fontSize` is in local units: 0.4 is four tenths of a cell that is one unit wide.
    WorldText(SceneObject& object, float fontSize, int drawOrder = 0, Color color = kBlack);
    ~WorldText() override;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    TextStyle Style() const { return style_; }
    void SetStyle(TextStyle style);
    void SetFontSize(float size);
    /// Wider text is shrunk to this width in local units. With `wrapArea`, text that would be drawn larger broken into
    /// lines within that area, between words or at soft hyphens, is broken so.
    void SetMaxWidth(float width, std::optional<Vec2> wrapArea = std::nullopt);
    /// The size that it is drawn at, in local units: its font size, or less where it must shrink to fit.
    float ShownFontSize() const;
    /// The largest size at which it fits, in local units; unbounded where it has no width to keep to.
    float FittingSize() const;
    /// At the size that it is drawn at.
    int LineCount() const;

    void Paint(detail::Painter& painter, Vec2 center, Vec2 scale) const override;

private:
    /// At a fixed size, and drawn scaled to `ShownFontSize`.
    const detail::TextLayout& Layout() const;
    void Forget();

    /// The largest sizes at which the text fits on one line and broken into lines.
    struct Fit {
        float oneLine;
        float wrapped;
    };
    const Fit& Fitting() const;

    std::string text_;
    TextStyle style_;
    float fontSize_;
    std::optional<float> maxWidth_;
    std::optional<Vec2> wrapArea_;
    mutable std::optional<Fit> fit_;
    /// Made when first needed, for the size that `layoutSize_` holds.
    mutable std::unique_ptr<detail::TextLayout> layout_;
    mutable float layoutSize_ = 0;
};

}  // namespace vintaro
