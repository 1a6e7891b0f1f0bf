/*
 * Turns logical shapes with y up into real-pixel rectangles with y down and passes them to the
 * graphics device. Areas outside the visible part are dropped first, and the rest are snapped
 * either by their edges or by their size. Rounded shapes are put together from plain fills and
 * four corner textures that do not overlap, so a translucent colour is not laid on twice. Text
 * goes line by line, with marks and rules under the glyphs. SetClip affects only what is drawn
 * after it.
 */
#include "scene/internal/painter.h"

#include <algorithm>

#include "base/numeric.h"
#include "scene/internal/text_layout.h"
#include "scene/internal/texture_cache.h"
#include "scene/internal/typeface.h"

namespace vintaro::detail {

namespace {

/// Larger sprites are stretched by the renderer.
constexpr int kMaxTextureSide = 2048;
/// Below this many real pixels a shape is a line, whose even thickness matters more than its exact edges.
constexpr float kLinePixels = 3;

// Fractions of the font size.
constexpr float kRuleThickness = 0.065F;
// Both heights run from the baseline to the middle of the rule, with up as positive.
constexpr float kUnderlineHeight = -0.15F;
constexpr float kStrikethroughHeight = 0.33F;

struct PixelSpan {
    int start;
    int length;
};

// Rounds the length first and then centres it on the original span. A length of 4.4 becomes 4
// pixels whether it starts at 10.2 or 10.7, where KeepEdges would give 5 and 4.
PixelSpan KeepLength(float start, float length) {
    const int pixels = std::max(1, RoundToInt(length));
    return {FloorToInt(start + (length - static_cast<float>(pixels)) / 2 + 0.5F), pixels};
}

PixelSpan KeepEdges(float start, float length) {
    // Edges that meet on a half pixel must round the same way despite rounding errors.
    constexpr float kHalf = 0.501F;
    // Spans from 0 to 10.5 and from 10.5 to 20 share the edge 11, because each edge is rounded by
    // itself.
    const int first = FloorToInt(start + kHalf);
    // A line of 1.4 pixels is 1 pixel thick wherever it starts; rounded by its edges it would be 2
    // when starting at 0.3. The minimum of 1 keeps hairlines from vanishing.
    if (length < kLinePixels) return {first, std::max(1, FloorToInt(length + kHalf))};
    return {first, FloorToInt(start + length + kHalf) - first};
}

// The rectangle's y is its lower edge, so half the thickness comes off. At size 100 an underline
// is 6.5 thick and starts 18.25 below the pen.
Rect RuleAt(Vec2 pen, float width, float size, float height) {
    return {pen.x, pen.y + size * (height - kRuleThickness / 2), width, size * kRuleThickness};
}

/// Calls `draw` with the first glyph, the start and the width of each stretch of one look.
template <typename Draw>
void ForEachRun(const TextLine& line, const Draw& draw) {
    for (auto first = line.glyphs.begin(); first != line.glyphs.end();) {
        // A run reaches to the start of the next one, and the last to the line's width, so that
        // marks and rules of neighbouring runs meet. With glyphs at 0, 8 and 20, a new look at the
        // third and a width of 30, the runs are 20 and 10 wide.
        const auto end =
            std::find_if(first, line.glyphs.end(), [&](const auto& next) { return next.look != first->look; });
        draw(*first, (end == line.glyphs.end() ? line.width : end->x) - first->x);
        first = end;
    }
}

}  // namespace

// The screen size divides the output size, so neither side may be zero. screen_ must stay declared
// before visible_, which copies it.
Painter::Painter(Graphics& graphics, TextureCache& textures, Vec2 screenSize)
    : graphics_(graphics),
      textures_(textures),
      screen_(Rect::FromCorners({}, screenSize)),
      scale_{static_cast<float>(graphics.OutputSize().width) / screenSize.x,
             static_cast<float>(graphics.OutputSize().height) / screenSize.y},
      visible_(screen_) {}

void Painter::SetClip(const std::optional<Rect>& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    visible_ = clip ? screen_.Intersection(*clip).value_or(Rect{}) : screen_;
    // Snapped in the same way as fills, so a fill that shares an edge with the clip ends on the
    // same pixel.
    graphics_.SetClip(clip ? std::optional(SnapEdges(visible_)) : std::nullopt);
}

void Painter::Fill(const Rect& area, Color color, float cornerRadius) {
    if (color.a <= 0 || !Shows(area)) return;
    const PixelRect box = SnapEdges(area);
    const int radius = SnapRadius(cornerRadius, box);
    // The full-width band between the rounded rows. A box of 100 by 40 with radius 8 gets a band
    // of 100 by 24, two strips of 84 by 8 and four corners of 8 by 8.
    FillPixels({box.x, box.y + radius, box.width, box.height - 2 * radius}, color);
    if (radius == 0) return;
    for (const int y : {box.y, box.y + box.height - radius}) {
        FillPixels({box.x + radius, y, box.width - 2 * radius, radius}, color);
    }
    DrawCorners(box, radius, radius, radius + 1, color);
}

void Painter::Frame(const Rect& area, Color color, float width, float cornerRadius) {
    if (color.a <= 0 || !Shows(area)) return;
    const PixelRect box = SnapEdges(area);
    const int thickness = std::max(1, SnapRadius(width, box));
    const int radius = SnapRadius(cornerRadius, box);
    // The corner square has to hold both the curve and the full line thickness. The straight
    // strips start where it ends: with radius 8 and thickness 2, a box of 100 by 40 has strips of
    // 84 by 2 and 2 by 24.
    const int side = std::max(radius, thickness);
    for (const int y : {box.y, box.y + box.height - thickness}) {
        FillPixels({box.x + side, y, box.width - 2 * side, thickness}, color);
    }
    for (const int x : {box.x, box.x + box.width - thickness}) {
        FillPixels({x, box.y + side, thickness, box.height - 2 * side}, color);
    }
    DrawCorners(box, side, radius, thickness, color);
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& area, Color tint, float degrees) {
    if (tint.a <= 0 || !Shows(area)) return;
    // A single pixel is a plain colour, so it needs no texture and gets the edge snapping of Fill.
    // A rotated one cannot go this way, as Fill takes no angle.
    if (sprite.Size() == PixelSize{1, 1} && degrees == 0) {
        const Rgba pixel = sprite.Render({1, 1}).At(0, 0);
        const uint32_t rgb = (uint32_t{pixel.r} << 16U) | (uint32_t{pixel.g} << 8U) | pixel.b;
        Fill(area, Color::FromHex(rgb, static_cast<float>(pixel.a) / 255) * tint, 0);
        return;
    }
    const PixelRect box = SnapSize(area);
    const PixelSize size{std::min(box.width, kMaxTextureSide), std::min(box.height, kMaxTextureSide)};
    graphics_.Draw(textures_.SpriteOf(graphics_, sprite, size), box, tint, degrees);
}

void Painter::DrawText(const TextLayout& layout, Vec2 origin, float zoom, Color color, Color tint) {
    for (const TextLine& line : layout.lines) {
        // Line positions run down from the top of the block, while y runs up here. With origin y
        // 500 and zoom 2, a line from 10 to 30 covers 440 to 480.
        const Rect area{origin.x + line.x * zoom, origin.y - line.bottom * zoom, line.width * zoom,
                        (line.bottom - line.top) * zoom};
        if (Shows(area)) DrawLine(layout, line, {area.x, origin.y - line.baseline * zoom}, zoom, color, tint);
    }
}

bool Painter::Shows(const Rect& area) const {
    return area.width > 0 && area.height > 0 && visible_.Intersection(area).has_value();
}

PixelRect Painter::SnapEdges(const Rect& area) const {
    const PixelSpan x = KeepEdges(area.x * scale_.x, area.width * scale_.x);
    // Real pixels count down from the top of the screen, so the span starts at the area's top
    // edge.
    const PixelSpan y = KeepEdges((screen_.height - area.Top()) * scale_.y, area.height * scale_.y);
    return {x.start, y.start, x.length, y.length};
}

PixelRect Painter::SnapSize(const Rect& area) const {
    const PixelSpan x = KeepLength(area.x * scale_.x, area.width * scale_.x);
    const PixelSpan y = KeepLength((screen_.height - area.Top()) * scale_.y, area.height * scale_.y);
    return {x.start, y.start, x.length, y.length};
}

int Painter::SnapRadius(float radius, const PixelRect& area) const {
    // Half the shorter side is the limit, so that opposite corners cannot overlap.
    return Clamp(FloorToInt(radius * scale_.y + 0.5F), 0, std::min(area.width, area.height) / 2);
}

void Painter::FillPixels(const PixelRect& area, Color color) {
    // Empty pieces are normal: a box 40 high with radius 20 has no middle band.
    if (area.width > 0 && area.height > 0) graphics_.Fill(area, color);
}

void Painter::DrawCorners(const PixelRect& area, int side, int radius, int thickness, Color color) {
    const auto draw = [&](Corner corner, int x, int y) {
        graphics_.Draw(textures_.CornerOf(graphics_, corner, side, radius, thickness), {x, y, side, side}, color, 0);
    };
    const int right = area.x + area.width - side;
    const int bottom = area.y + area.height - side;
    draw(Corner::TopLeft, area.x, area.y);
    draw(Corner::TopRight, right, area.y);
    draw(Corner::BottomLeft, area.x, bottom);
    draw(Corner::BottomRight, right, bottom);
}

void Painter::DrawLine(const TextLayout& layout, const TextLine& line, Vec2 pen, float zoom, Color color, Color tint) {
    const auto colorOf = [&](const PlacedGlyph& glyph) {
        // A look's own colour still takes the alpha of the text colour, so that fading the text
        // fades every run: 0.5 of 0.5 gives 0.25.
        const std::optional<Color>& own = layout.looks[glyph.look].color;
        return (own ? own->WithAlpha(own->a * color.a) : color) * tint;
    };

    ForEachRun(line, [&](const PlacedGlyph& first, float width) {
        const TextLook& look = layout.looks[first.look];
        const Vec2 start{pen.x + first.x * zoom, pen.y};
        if (look.mark) {
            const float below = (line.bottom - line.baseline) * zoom;
            Fill({start.x, pen.y - below, width * zoom, (line.bottom - line.top) * zoom}, *look.mark * tint, 0);
        }
        const float size = first.size * zoom;
        if (look.style.underline) Fill(RuleAt(start, width * zoom, size, kUnderlineHeight), colorOf(first), 0);
        if (look.style.strikethrough) Fill(RuleAt(start, width * zoom, size, kStrikethroughHeight), colorOf(first), 0);
    });

    for (const PlacedGlyph& glyph : line.glyphs) {
        const float x = pen.x + glyph.x * zoom;
        const float size = glyph.size * zoom;
        // Relies on glyphs being ordered by x, since the first one well past the right edge ends
        // the loop. The margins let through glyphs whose ink may reach beyond their pen position.
        if (x > visible_.Right() + size) break;
        if (x + 2 * size >= visible_.Left()) DrawGlyph(layout, glyph, {x, pen.y}, size, colorOf(glyph));
    }
}

void Painter::DrawGlyph(const TextLayout& layout, const PlacedGlyph& glyph, Vec2 pen, float size, Color color) {
    const int sizeSteps = RoundToInt(size * scale_.y * kGlyphSteps);
    // A glyph smaller than one real pixel is not drawn.
    if (glyph.character == ' ' || color.a <= 0 || sizeSteps < kGlyphSteps) return;
    const int penSteps = RoundToInt(pen.x * scale_.x * kGlyphSteps);
    // Splits the pen into a whole pixel and the steps left over, which choose the glyph image.
    // Rounding down keeps the remainder from being negative left of the screen: with 4 steps to a
    // pixel, step -1 is pixel -1 and remainder 3. The baseline goes to a whole pixel, so the
    // letters of a line stand level.
    const int penX = FloorToInt(static_cast<double>(penSteps) / kGlyphSteps);
    const int baseline = FloorToInt((screen_.height - pen.y) * scale_.y + 0.5F);

    const TextureCache::Entry& image = textures_.GlyphOf(
        graphics_, glyph.character, FaceOf(layout.looks[glyph.look].style), sizeSteps, penSteps - penX * kGlyphSteps);
    if (!image.texture) return;
    const PixelSize extent = image.texture->Size();
    graphics_.Draw(*image.texture, {penX + image.left, baseline - image.top, extent.width, extent.height}, color, 0);
}

}  // namespace vintaro::detail
