/*
 * Shows text whose layout is computed on demand and cached. Setters that affect the layout drop
 * the whole cache and request a new scene layout. The preferred sizes are measured at the largest
 * font size, while painting, link lookup and the fit queries share the layout from ShownIn, which
 * picks the font size, cuts and aligns for one rectangle size. Layout coordinates run down and
 * scene coordinates run up; OriginIn and BoundsOf convert between them.
 */
#include "scene/label.h"

#include <algorithm>

#include "scene/internal/painter.h"
#include "scene/internal/text_layout.h"
#include "scene/scene_object.h"

namespace vintaro {

using detail::kTextTolerance;
using detail::TextLayout;

namespace {

constexpr float kAutoSizePrecision = 0.25F;
/// The share of the font size that a line keeps free above and below its letters.
constexpr float kLineSlack = 0.25F;

// With the origin at y 100, a line from 0 to 20 covers 80 to 100. The box spans the full line
// height, whatever the glyph's own size.
Rect BoundsOf(const detail::TextLine& line, const detail::PlacedGlyph& glyph, Vec2 origin) {
    return {origin.x + line.x + glyph.x, origin.y - line.bottom, glyph.advance, line.bottom - line.top};
}

}  // namespace

/// Filled on demand, and emptied by any change of the text or its settings.
struct Label::Cache {
    // Independent of the font size, so trying several sizes parses the text once.
    std::optional<detail::StyledText> styled;
    std::optional<Vec2> unwrappedSize;
    /// The last width asked about, with its height.
    std::optional<Vec2> wrappedSize;
    std::optional<TextLayout> shown;
    // Has a meaning only while `shown` is set.
    Vec2 shownIn;
};

Label::Label(SceneObject& object, std::string text, float fontSize, Color color, Align align)
    : Visual(object, color, false),
      text_(std::move(text)),
      fontSize_(fontSize),
      align_(align),
      cache_(std::make_unique<Cache>()) {}

Label::~Label() = default;

// Setting an equal value keeps the cache and requests nothing, so setters may be called repeatedly
// at little cost.
template <typename T>
Label& Label::Change(T& field, T value) {
    if (field == value) return *this;
    field = std::move(value);
    *cache_ = {};
    RequestLayout();
    return *this;
}

Label& Label::SetText(std::string text) {
    return Change(text_, std::move(text));
}

Label& Label::SetColor(Color color) {
    // The cache stays, because the label's own colour is handed over only when painting.
    Visual::SetColor(color);
    return *this;
}

Label& Label::SetTakesHits(bool takesHits) {
    Visual::SetTakesHits(takesHits);
    return *this;
}

Label& Label::SetFontSize(float size) {
    return Change(fontSize_, size);
}

Label& Label::SetAutoSize(float min, float max) {
    // A minimum above the maximum is lowered to it: 20 and 12 give 12 to 12.
    return Change(autoSize_, std::optional(SizeRange{std::min(min, max), max}));
}

Label& Label::ClearAutoSize() {
    return Change(autoSize_, {});
}

Label& Label::SetStyle(TextStyle style) {
    return Change(style_, style);
}

Label& Label::SetBold(bool bold) {
    return Change(style_.bold, bold);
}

Label& Label::SetItalic(bool italic) {
    return Change(style_.italic, italic);
}

Label& Label::SetAlignment(Align align) {
    return Change(align_, align);
}

Label& Label::SetWrapping(bool wraps) {
    return Change(wraps_, wraps);
}

Label& Label::SetOverflow(TextOverflow overflow) {
    return Change(overflow_, overflow);
}

Label& Label::SetLineSpacing(float percent) {
    return Change(lineSpacing_, percent);
}

Label& Label::SetMargins(Insets margins) {
    return Change(margins_, margins);
}

Label& Label::SetRichText(bool rich) {
    return Change(rich_, rich);
}

Label& Label::SetShift(float shift) {
    // The shift enters only in OriginIn, so the cached layout remains valid.
    SetShown(shift_, shift);
    return *this;
}

float Label::PreferredWidth() const {
    if (text_.empty()) return 0;
    // Measured at the largest size, so that a label shrunk to its rectangle does not ask for less
    // room next time.
    if (!cache_->unwrappedSize) cache_->unwrappedSize = Arrange(LargestSize(), std::nullopt).size;
    return cache_->unwrappedSize->x + margins_.Horizontal();
}

float Label::HeightAt(float width) const {
    if (text_.empty()) return 0;
    // PreferredWidth must be evaluated first, as it fills the unwrapped size that is read here.
    if (PreferredWidth() <= width || !wraps_) return cache_->unwrappedSize->y + margins_.Vertical();
    if (!cache_->wrappedSize || cache_->wrappedSize->x != width) {
        cache_->wrappedSize = Vec2{width, Arrange(LargestSize(), width - margins_.Horizontal()).size.y};
    }
    return cache_->wrappedSize->y + margins_.Vertical();
}

float Label::PreferredHeight() const {
    return HeightAt(Object().Rect().Width());
}

// Tags in the argument count as plain characters, and margins are not included.
float Label::WidthOf(std::string_view text) const {
    return detail::LayOutText(detail::PlainText(text, style_), ShownFontSize(), std::nullopt, 0).size.x;
}

float Label::ShownFontSize() const {
    return autoSize_ ? ShownIn(Object().Rect().Size()).fontSize : fontSize_;
}

int Label::LineCount() const {
    return static_cast<int>(ShownIn(Object().Rect().Size()).lines.size());
}

bool Label::Fits() const {
    const Vec2 size = Object().Rect().Size();
    const TextLayout& layout = ShownIn(size);
    if (layout.lines.empty()) return true;
    // The free space below the last letters may stick out: at font size 20, a block 24 high still
    // fits a height of 19.
    return !layout.cut && layout.size.x <= size.x + kTextTolerance &&
           layout.size.y - layout.fontSize * kLineSlack <= size.y;
}

std::optional<std::string> Label::LinkAt(Vec2 point) const {
    const Rect bounds = Object().Rect().ScreenBounds();
    // OriginIn lays out for the same size, so the next call finds the result in the cache. Asking
    // for another size while `layout` is in use would replace what it refers to.
    const Vec2 origin = OriginIn(bounds);
    const TextLayout& layout = ShownIn(bounds.Size());
    for (const detail::TextLine& line : layout.lines) {
        for (const detail::PlacedGlyph& glyph : line.glyphs) {
            const std::string& link = layout.looks[glyph.look].link;
            if (!link.empty() && BoundsOf(line, glyph, origin).Contains(point)) return link;
        }
    }
    return std::nullopt;
}

std::optional<Rect> Label::LinkBounds(std::string_view id) const {
    const Rect bounds = Object().Rect().ScreenBounds();
    const Vec2 origin = OriginIn(bounds);
    const TextLayout& layout = ShownIn(bounds.Size());
    for (const detail::TextLine& line : layout.lines) {
        for (const detail::PlacedGlyph& glyph : line.glyphs) {
            // Gives the box of the link's first glyph, not of the whole link.
            if (layout.looks[glyph.look].link == id) return BoundsOf(line, glyph, origin);
        }
    }
    return std::nullopt;
}

void Label::Paint(detail::Painter& painter, const Rect& bounds, Color tint) const {
    if (text_.empty()) return;
    const Vec2 origin = OriginIn(bounds);
    painter.DrawText(ShownIn(bounds.Size()), origin, 1, GetColor(), tint);
}

float Label::LargestSize() const {
    return autoSize_ ? autoSize_->max : fontSize_;
}

TextLayout Label::Arrange(float fontSize, std::optional<float> wrapWidth) const {
    if (!cache_->styled) cache_->styled = rich_ ? detail::RichText(text_, style_) : detail::PlainText(text_, style_);
    return detail::LayOutText(*cache_->styled, fontSize, wraps_ ? wrapWidth : std::nullopt, lineSpacing_);
}

// Needs the auto size to be set. Between 10 and 26 it tries 26 first and then halves the range six
// times, down to 0.25, so one answer can take seven layouts.
float Label::FittingSize(Vec2 area) const {
    return detail::LargestFittingSize(autoSize_->min, autoSize_->max, kAutoSizePrecision,
                                      [&](float size) { return detail::FitsArea(Arrange(size, area.x), area); });
}

// Holds one size at a time: the reference lasts until another size is asked for or a setter clears
// the cache.
const TextLayout& Label::ShownIn(Vec2 size) const {
    if (cache_->shown && cache_->shownIn == size) return *cache_->shown;
    const Vec2 area = size - Vec2{margins_.Horizontal(), margins_.Vertical()};
    TextLayout layout = Arrange(autoSize_ ? FittingSize(area) : fontSize_, area.x);
    // Cutting comes before aligning, since it changes line widths and the width of the block.
    if (overflow_ == TextOverflow::Ellipsis) detail::CutToFit(layout, area);
    detail::AlignLines(layout, AnchorOf(align_).x);
    cache_->shownIn = size;
    return cache_->shown.emplace(std::move(layout));
}

Vec2 Label::OriginIn(const Rect& bounds) const {
    const Rect area = margins_.Shrink(bounds);
    const Vec2 block = ShownIn(bounds.Size()).size;
    // The free space times the anchor gives the block's lower left corner, and adding its height
    // moves to the top. In an area from 0 to 100, a block of 20 anchored at 0.5 starts at 40 + 20
    // = 60 and runs down to 40.
    return area.Min() + (area.Size() - block) * AnchorOf(align_) + Vec2{shift_, block.y};
}

}  // namespace vintaro
