// Draws one picture: takes shapes in logical pixels with y up, snaps them to real pixels and skips what is clipped.
#pragma once

#include <optional>

#include "base/color.h"
#include "base/geometry.h"
#include "platform/graphics.h"
#include "scene/sprite.h"

namespace vintaro::detail {

class TextureCache;
struct PlacedGlyph;
struct TextLayout;
struct TextLine;

class Painter {
public:
    Painter(Graphics& graphics, TextureCache& textures, Vec2 screenSize);

    void SetClip(const std::optional<Rect>& clip);

    void Fill(const Rect& area, Color color, float cornerRadius);
    /// A line just inside the edge of the area.
    void Frame(const Rect& area, Color color, float width, float cornerRadius);
    void DrawSprite(const Sprite& sprite, const Rect& area, Color tint, float degrees);
    /// `origin` is the block's top-left corner; `zoom` turns the layout's lengths into logical pixels.
    void DrawText(const TextLayout& layout, Vec2 origin, float zoom, Color color, Color tint);

private:
    bool Shows(const Rect& area) const;
    /// Neighbours meet without a gap.
    PixelRect SnapEdges(const Rect& area) const;
    /// Equal sizes stay equal wherever they lie, and so share a texture.
    PixelRect SnapSize(const Rect& area) const;
    int SnapRadius(float radius, const PixelRect& area) const;

    void FillPixels(const PixelRect& area, Color color);
    void DrawCorners(const PixelRect& area, int side, int radius, int thickness, Color color);
    /// `pen` is the start of the line's baseline.
    void DrawLine(const TextLayout& layout, const TextLine& line, Vec2 pen, float zoom, Color color, Color tint);
    void DrawGlyph(const TextLayout& layout, const PlacedGlyph& glyph, Vec2 pen, float size, Color color);

    Graphics& graphics_;
    TextureCache& textures_;
    Rect screen_;
    /// Real pixels per logical one.
    Vec2 scale_;
    std::optional<Rect> clip_;
    Rect visible_;
};

}  // namespace vintaro::detail
