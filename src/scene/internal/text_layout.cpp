#include "scene/internal/text_layout.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "scene/internal/typeface.h"

namespace vintaro::detail {

namespace {

using Glyphs = std::span<const PlacedGlyph>;

constexpr char32_t kEllipsis = U'…';

std::vector<PlacedGlyph> MeasureGlyphs(const StyledText& text, float fontSize) {
    Font& font = Typeface();
    std::vector<PlacedGlyph> glyphs;
    glyphs.reserve(text.characters.size());
    for (const StyledCharacter& character : text.characters) {
        const TextLook& look = text.looks[character.look];
        const float size = look.fixedSize.value_or(fontSize * look.sizeFactor);
        const float advance = character.value == '\n' ? 0 : font.Advance(character.value, FaceOf(look.style)) * size;
        glyphs.push_back({character.value, character.look, size, 0, advance});
    }
    return glyphs;
}

bool MayBreakBefore(Glyphs glyphs, size_t index) {
    const char32_t previous = glyphs[index - 1].character;
    if (previous == ' ') return true;
    // Not after a minus sign, and not inside "//".
    const bool joinsWords = (previous == '-' || previous == '/') && index > 1 && IsLetter(glyphs[index - 2].character);
    return joinsWords && IsLetter(glyphs[index].character);
}

/// How many glyphs of a paragraph go on its next line; at least one. Blanks may hang over the end.
size_t CountFitting(Glyphs glyphs, float width, bool& brokeWord) {
    size_t lastBreak = 0;
    float x = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        x += glyphs[i].advance;
        if (i == 0 || glyphs[i].character == ' ') continue;
        if (MayBreakBefore(glyphs, i)) lastBreak = i;
        if (x <= width + kTextTolerance) continue;
        if (lastBreak > 0) return lastBreak;
        brokeWord = true;
        return i;
    }
    return glyphs.size();
}

Glyphs WithoutTrailingBlanks(Glyphs glyphs) {
    while (!glyphs.empty() && glyphs.back().character == ' ') glyphs = glyphs.first(glyphs.size() - 1);
    return glyphs;
}

void AddLine(TextLayout& layout, Glyphs glyphs, float lineSpacing) {
    TextLine line;
    line.glyphs.assign(glyphs.begin(), glyphs.end());
    float largest = glyphs.empty() ? layout.fontSize : 0;
    for (PlacedGlyph& glyph : line.glyphs) {
        glyph.x = line.width;
        line.width += glyph.advance;
        largest = std::max(largest, glyph.size);
    }
    line.top = layout.lines.empty() ? 0 : layout.lines.back().bottom + layout.fontSize * lineSpacing / 100;
    line.baseline = line.top + Typeface().Ascent() * largest;
    line.bottom = line.baseline + Typeface().Descent() * largest;
    layout.lines.push_back(std::move(line));
}

void AddParagraph(TextLayout& layout, Glyphs glyphs, std::optional<float> wrapWidth, float lineSpacing) {
    while (wrapWidth) {
        const size_t count = CountFitting(glyphs, *wrapWidth, layout.brokeWord);
        AddLine(layout, WithoutTrailingBlanks(glyphs.first(count)), lineSpacing);
        glyphs = glyphs.subspan(count);
        if (glyphs.empty()) return;
    }
    AddLine(layout, glyphs, lineSpacing);
}

void MeasureBlock(TextLayout& layout) {
    layout.size = {};
    for (const TextLine& line : layout.lines) layout.size = {std::max(layout.size.x, line.width), line.bottom};
}

void EndWithEllipsis(const TextLayout& layout, TextLine& line, float width) {
    PlacedGlyph dots = line.glyphs.empty() ? PlacedGlyph{kEllipsis, 0, layout.fontSize, 0, 0} : line.glyphs.back();
    dots.character = kEllipsis;
    dots.advance = Typeface().Advance(kEllipsis, FaceOf(layout.looks[dots.look].style)) * dots.size;
    while (!line.glyphs.empty() && (line.width + dots.advance > width || line.glyphs.back().character == ' ')) {
        line.width = line.glyphs.back().x;
        line.glyphs.pop_back();
    }
    dots.x = line.width;
    line.width += dots.advance;
    line.glyphs.push_back(dots);
}

}  // namespace

TextLayout LayOutText(const StyledText& text, float fontSize, std::optional<float> wrapWidth, float lineSpacing) {
    TextLayout layout;
    layout.looks = text.looks;
    layout.fontSize = fontSize;
    if (text.characters.empty()) return layout;

    const std::vector<PlacedGlyph> glyphs = MeasureGlyphs(text, fontSize);
    for (auto begin = glyphs.begin();;) {
        const auto end = std::ranges::find(begin, glyphs.end(), U'\n', &PlacedGlyph::character);
        AddParagraph(layout, Glyphs(begin, end), wrapWidth, lineSpacing);
        if (end == glyphs.end()) break;
        begin = end + 1;
    }
    MeasureBlock(layout);
    return layout;
}

void CutToFit(TextLayout& layout, Vec2 area) {
    bool droppedLines = false;
    while (layout.lines.size() > 1 && layout.lines.back().bottom > area.y + kTextTolerance) {
        layout.lines.pop_back();
        droppedLines = true;
    }
    for (TextLine& line : layout.lines) {
        if (line.width <= area.x + kTextTolerance && !(droppedLines && &line == &layout.lines.back())) continue;
        EndWithEllipsis(layout, line, area.x);
        layout.cut = true;
    }
    MeasureBlock(layout);
}

void AlignLines(TextLayout& layout, float fraction) {
    for (TextLine& line : layout.lines) line.x = (layout.size.x - line.width) * fraction;
}

}  // namespace vintaro::detail
