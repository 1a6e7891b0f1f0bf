#include "scene/world.h"

#include <algorithm>
#include <cmath>

#include "scene/internal/painter.h"
#include "scene/internal/text_layout.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace {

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

WorldText::~WorldText() = default;

void WorldText::SetText(std::string text) {
    if (text != text_) layout_.reset();
    SetShown(text_, std::move(text));
}

void WorldText::SetStyle(TextStyle style) {
    if (style != style_) layout_.reset();
    SetShown(style_, style);
}

void WorldText::SetFontSize(float size) {
    SetShown(fontSize_, size);
}

void WorldText::SetMaxWidth(float width) {
    SetShown(maxWidth_, std::optional(width));
}

const detail::TextLayout& WorldText::Layout() const {
    if (!layout_) {
        layout_ =
            std::make_unique<detail::TextLayout>(LayOutText(detail::PlainText(text_, style_), 1, std::nullopt, 0));
        detail::AlignLines(*layout_, 0.5F);
    }
    return *layout_;
}

float WorldText::NaturalWidth() const {
    return text_.empty() ? 0 : Layout().size.x;
}

float WorldText::ShownFontSize() const {
    const float width = NaturalWidth();
    return maxWidth_ && width > 0 ? std::min(fontSize_, *maxWidth_ / width) : fontSize_;
}

void WorldText::Paint(detail::Painter& painter, Vec2 center, Vec2 scale) const {
    if (text_.empty()) return;
    const Vec2 block = Layout().size;
    const float zoom = ShownFontSize() * std::abs(scale.x);
    painter.DrawText(Layout(), center + Vec2{-block.x, block.y} * (zoom / 2), zoom, GetColor(), kWhite);
}

}  // namespace vintaro
