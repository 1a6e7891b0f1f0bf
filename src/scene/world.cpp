/*
 * Draws sprites and texts centred on a point. For a text, Fitting finds the largest sizes that its
 * limits allow, ShownFontSize caps the font size with them, Layout breaks the lines for that size
 * and Paint scales the result. The fit and the layout are cached, so a setter that changes the
 * text, style or limits has to call Forget.
 */
#include "scene/world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/internal/painter.h"
#include "scene/internal/text_layout.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace {

/// Lines sit closer than a label's, in percent of the font size: a world text is a word or two on a small face.
constexpr float kLineSpacing = -20;
/// Texts are laid out at this size and scaled when drawn, so that the layout's tolerance, meant for pixels, stays
/// a hair's breadth.
constexpr float kLayoutSize = 100;

// A mirrored object has a negative scale, which must not become a negative width or height.
Rect Around(Vec2 center, Vec2 size) {
    return Rect::FromCenter(center, {std::abs(size.x), std::abs(size.y)});
}

}  // namespace

WorldVisual::WorldVisual(SceneObject& object, int drawOrder, Color color)
    : Component(object), color_(color), drawOrder_(drawOrder) {
    detail::Occupy(object.State().worldVisual, this);
}

void WorldVisual::SetColor(Color color) {
    SetShown(color_, color);
}

void WorldVisual::SetDrawOrder(int order) {
    SetShown(drawOrder_, order);
}

WorldSprite::WorldSprite(SceneObject& object, Sprite sprite, int drawOrder, Color color)
    : WorldVisual(object, drawOrder, color), sprite_(std::move(sprite)) {}

void WorldSprite::SetSprite(Sprite sprite) {
    SetShown(sprite_, std::move(sprite));
}

void WorldSprite::SetRotation(float degrees) {
    SetShown(degrees_, degrees);
}

Rect WorldSprite::WorldBounds() const {
    // The bounds are those of the unturned sprite; the rotation is left out.
    return Around(Object().WorldPosition(), LocalSize() * Object().WorldScale());
}

void WorldSprite::Paint(detail::Painter& painter, Vec2 center, Vec2 scale) const {
    const Rect bounds = Around(center, LocalSize() * scale);
    if (sprite_) {
        painter.DrawSprite(sprite_, bounds, GetColor(), degrees_);
    } else {
        painter.Fill(bounds, GetColor(), 0);
    }
}

Vec2 WorldSprite::LocalSize() const {
    return sprite_ ? sprite_.WorldSize() : Vec2{1, 1};
}

WorldText::WorldText(SceneObject& object, float fontSize, int drawOrder, Color color)
    : WorldVisual(object, drawOrder, color), fontSize_(fontSize) {}

// Defined here because the header only declares TextLayout, and the unique_ptr needs the full type
// to delete it.
WorldText::~WorldText() = default;

void WorldText::SetText(std::string text) {
    // Compared before SetShown replaces text_, or the change would go unnoticed and the old layout
    // would stay.
    if (text != text_) Forget();
    SetShown(text_, std::move(text));
}

void WorldText::SetStyle(TextStyle style) {
    if (style != style_) Forget();
    SetShown(style_, style);
}

void WorldText::SetFontSize(float size) {
    // Needs no Forget: the fit does not depend on the font size, and Layout compares the shown
    // size with layoutSize_ by itself.
    SetShown(fontSize_, size);
}

void WorldText::SetMaxWidth(float width, std::optional<Vec2> wrapArea) {
    if (width != maxWidth_ || wrapArea != wrapArea_) Forget();
    SetShown(maxWidth_, std::optional(width));
    SetShown(wrapArea_, wrapArea);
}

void WorldText::Forget() {
    fit_.reset();
    layout_.reset();
}

const WorldText::Fit& WorldText::Fitting() const {
    if (fit_) return *fit_;
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    // Leaves the font size uncapped. Empty text must stop here, as its width is a divisor below.
    if (!maxWidth_ || text_.empty()) return fit_.emplace(kUnbounded, 0);

    const detail::StyledText styled = detail::PlainText(text_, style_);
    const Vec2 oneLine = LayOutText(styled, kLayoutSize, std::nullopt, 0).size / kLayoutSize;
    Fit& fit = fit_.emplace(*maxWidth_ / oneLine.x, 0);
    if (!wrapArea_) return fit;
    // No size beyond that of one line as high as the area fits, and one at which the text fits the area on one line
    // always does.
    constexpr float kPrecision = 0.002F;
    const Vec2 area = *wrapArea_;
    const float tallest = area.y / oneLine.y;
    const auto fits = [&](float size) {
        // Enlarges the area rather than shrinking the text: an area 1 wide tried at size 0.25
        // becomes 400 wide at layout size 100.
        const Vec2 laidOut = area * (kLayoutSize / size);
        return detail::FitsArea(LayOutText(styled, kLayoutSize, laidOut.x, kLineSpacing), laidOut);
    };
    // For an area of 1 by 0.6 and a line of 2.5 by 1.2 at size 1, the search runs from 0.4 to 0.5
    // with a precision of 0.001.
    fit.wrapped =
        detail::LargestFittingSize(std::min(area.x / oneLine.x, tallest), tallest, tallest * kPrecision, fits);
    return fit;
}

float WorldText::FittingSize() const {
    // Without a wrap area wrapped is 0, so the size for one line decides.
    return std::max(Fitting().oneLine, Fitting().wrapped);
}

float WorldText::ShownFontSize() const {
    return std::min(fontSize_, FittingSize());
}

int WorldText::LineCount() const {
    return text_.empty() ? 0 : static_cast<int>(Layout().lines.size());
}

// Wrapping is chosen only when the shown size exceeds oneLine. FittingSize caps that size, so
// wrapped must then be the larger of the two, which takes a wrap area; that is why wrapArea_ can
// be read here without a test.
const detail::TextLayout& WorldText::Layout() const {
    const float size = ShownFontSize();
    if (!layout_ || layoutSize_ != size) {
        // One line where it fits at that size.
        const std::optional<float> wrapWidth =
            Fitting().oneLine >= size ? std::nullopt : std::optional(wrapArea_->x * kLayoutSize / size);
        layout_ = std::make_unique<detail::TextLayout>(
            LayOutText(detail::PlainText(text_, style_), kLayoutSize, wrapWidth, kLineSpacing));
        detail::AlignLines(*layout_, 0.5F);
        layoutSize_ = size;
    }
    return *layout_;
}

void WorldText::Paint(detail::Painter& painter, Vec2 center, Vec2 scale) const {
    if (text_.empty()) return;
    const Vec2 block = Layout().size;
    // Size 0.4 at 50 pixels a unit gives a zoom of 0.4 * 50 / 100 = 0.2, which draws a block 250
    // wide at 50 pixels.
    const float zoom = ShownFontSize() * std::abs(scale.x) / kLayoutSize;
    // With y pointing up, this is the block's top-left corner, half its drawn size from the
    // centre.
    painter.DrawText(Layout(), center + Vec2{-block.x, block.y} * (zoom / 2), zoom, GetColor(), kWhite);
}

}  // namespace vintaro
