/*
 * Measures every glyph once, splits the glyphs at newlines into paragraphs, and breaks each
 * paragraph into lines that are stacked downwards. The helpers pass spans over the measured
 * glyphs, and lines receive copies, so the measured list needs to live only during the layout.
 * Cutting and aligning work on the finished lines, in that order, because alignment depends on the
 * block width that cutting may change.
 */
#include "scene/internal/text_layout.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "scene/internal/typeface.h"

namespace vintaro::detail {

namespace {

using Glyphs = std::span<const PlacedGlyph>;

constexpr char32_t kEllipsis = U'…';
/// Marks where a word may break; it shows only as the hyphen that ends a line broken there.
constexpr char32_t kSoftHyphen = U'\u00AD';

float HyphenAdvance(const TextLayout& layout, const PlacedGlyph& glyph) {
    return Typeface().Advance('-', FaceOf(layout.looks[glyph.look].style)) * glyph.size;
}

std::vector<PlacedGlyph> MeasureGlyphs(const StyledText& text, float fontSize) {
    Font& font = Typeface();
    std::vector<PlacedGlyph> glyphs;
    glyphs.reserve(text.characters.size());
    for (const StyledCharacter& character : text.characters) {
        const TextLook& look = text.looks[character.look];
        const float size = look.fixedSize.value_or(fontSize * look.sizeFactor);
        // Without an advance, a soft hyphen takes no room in a line that is not broken there. The
        // glyph's x stays 0 until its line is built.
        const bool isInvisible = character.value == '\n' || character.value == kSoftHyphen;
        const float advance = isInvisible ? 0 : font.Advance(character.value, FaceOf(look.style)) * size;
        glyphs.push_back({character.value, character.look, size, 0, advance});
    }
    return glyphs;
}

// Needs an index of at least 1. "well-known" may break before the "k", but "-5" stays whole, since
// no letter stands before the sign.
bool MayBreakBefore(Glyphs glyphs, size_t index) {
    const char32_t previous = glyphs[index - 1].character;
    if (previous == ' ' || previous == kSoftHyphen) return true;
    // Not after a minus sign, and not inside "//".
    const bool joinsWords = (previous == '-' || previous == '/') && index > 1 && IsLetter(glyphs[index - 2].character);
    return joinsWords && IsLetter(glyphs[index].character);
}

/// How many glyphs of a paragraph go on its next line; at least one. Blanks may hang over the end.
size_t CountFitting(TextLayout& layout, Glyphs glyphs, float width) {
    // Zero means that no break has been found yet.
    size_t lastBreak = 0;
    float x = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const float before = x;
        x += glyphs[i].advance;
        // Skipping the first glyph guarantees progress even when it is wider than the line. Blanks
        // still add to x, but the overflow is noticed at the next other glyph, which may be moved
        // to a new line.
        if (i == 0 || glyphs[i].character == ' ') continue;
        // A break at a soft hyphen counts only where the hyphen that it shows fits too.
        const PlacedGlyph& previous = glyphs[i - 1];
        // With advances of 10, a hyphen of 10 and a width of 30, "ab", soft hyphen, "cd" may break
        // before "c", as 20 + 10 fits. Then "d" reaches 40, and the line becomes "ab-".
        const bool hyphenFits =
            previous.character != kSoftHyphen || before + HyphenAdvance(layout, previous) <= width + kTextTolerance;
        if (MayBreakBefore(glyphs, i) && hyphenFits) lastBreak = i;
        if (x <= width + kTextTolerance) continue;
        if (lastBreak > 0) return lastBreak;
        // No break was possible, so the word is split before the glyph that overflows. FitsArea
        // later rejects such a layout.
        layout.brokeWord = true;
        return i;
    }
    return glyphs.size();
}

Glyphs WithoutTrailingBlanks(Glyphs glyphs) {
    while (!glyphs.empty() && glyphs.back().character == ' ') glyphs = glyphs.first(glyphs.size() - 1);
    return glyphs;
}

/// Whether a line ends its paragraph or was broken off it.
enum class LineEnd { Paragraph, Break };

/// Soft hyphens are left out, except one at which the line was broken, which shows as a hyphen.
void AddLine(TextLayout& layout, Glyphs glyphs, float lineSpacing, LineEnd end) {
    TextLine line;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].character != kSoftHyphen) {
            line.glyphs.push_back(glyphs[i]);
        } else if (i + 1 == glyphs.size() && end == LineEnd::Break) {
            line.glyphs.push_back({'-', glyphs[i].look, glyphs[i].size, 0, HyphenAdvance(layout, glyphs[i])});
        }
    }
    // An empty line has no glyph to give its height, so it takes the layout's font size.
    float largest = line.glyphs.empty() ? layout.fontSize : 0;
    for (PlacedGlyph& glyph : line.glyphs) {
        glyph.x = line.width;
        line.width += glyph.advance;
        largest = std::max(largest, glyph.size);
    }
    // At font size 20, a spacing of 50 puts 10 between the lines. The previous line must already
    // be complete.
    line.top = layout.lines.empty() ? 0 : layout.lines.back().bottom + layout.fontSize * lineSpacing / 100;
    line.baseline = line.top + Typeface().Ascent() * largest;
    line.bottom = line.baseline + Typeface().Descent() * largest;
    layout.lines.push_back(std::move(line));
}

void AddParagraph(TextLayout& layout, Glyphs glyphs, std::optional<float> wrapWidth, float lineSpacing) {
    // Tests whether a width is given, not its value, so a width of 0 wraps too. An empty paragraph
    // still passes through once and yields an empty line.
    while (wrapWidth) {
        const size_t count = CountFitting(layout, glyphs, *wrapWidth);
        const bool isLast = count == glyphs.size();
        AddLine(layout, WithoutTrailingBlanks(glyphs.first(count)), lineSpacing,
                isLast ? LineEnd::Paragraph : LineEnd::Break);
        glyphs = glyphs.subspan(count);
        if (glyphs.empty()) return;
    }
    AddLine(layout, glyphs, lineSpacing, LineEnd::Paragraph);
}

// Lines are stacked, so the last bottom is the height. Starting from an empty size lets this run
// again after a cut.
void MeasureBlock(TextLayout& layout) {
    layout.size = {};
    for (const TextLine& line : layout.lines) layout.size = {std::max(layout.size.x, line.width), line.bottom};
}

// The dots take the look and size of the line's last glyph. With advances of 10 throughout and a
// width of 35, four glyphs shrink to two plus the dots, 30 wide. Where not even the dots fit, they
// stand alone.
void EndWithEllipsis(const TextLayout& layout, TextLine& line, float width) {
    PlacedGlyph dots = line.glyphs.empty() ? PlacedGlyph{kEllipsis, 0, layout.fontSize, 0, 0} : line.glyphs.back();
    dots.character = kEllipsis;
    dots.advance = Typeface().Advance(kEllipsis, FaceOf(layout.looks[dots.look].style)) * dots.size;
    while (!line.glyphs.empty() && (line.width + dots.advance > width || line.glyphs.back().character == ' ')) {
        // A glyph's x is the width of everything before it, so this is the width once the glyph is
        // gone.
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
        // Newlines separate paragraphs and get no glyph in a line. A text that ends in one gets an
        // empty last line.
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
    // The first line stays even when it is too tall.
    while (layout.lines.size() > 1 && layout.lines.back().bottom > area.y + kTextTolerance) {
        layout.lines.pop_back();
        droppedLines = true;
    }
    for (TextLine& line : layout.lines) {
        // After lines were dropped, the last remaining one gets an ellipsis even if it is short
        // enough itself.
        if (line.width <= area.x + kTextTolerance && !(droppedLines && &line == &layout.lines.back())) continue;
        EndWithEllipsis(layout, line, area.x);
        layout.cut = true;
    }
    MeasureBlock(layout);
}

void AlignLines(TextLayout& layout, float fraction) {
    // In a block 100 wide, a line of 60 moves by 20 at a fraction of 0.5.
    for (TextLine& line : layout.lines) line.x = (layout.size.x - line.width) * fraction;
}

bool FitsArea(const TextLayout& layout, Vec2 area) {
    return !layout.brokeWord && layout.size.x <= area.x + kTextTolerance && layout.size.y <= area.y + kTextTolerance;
}

}  // namespace vintaro::detail
