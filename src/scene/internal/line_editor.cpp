/*
 * Every caret position passes through ExtendSelection, which clamps it to the text, or is set by
 * SelectAll. Apply turns a key into a target position, and then GoTo moves or selects to it, or
 * DeleteUpTo erases up to it. Edits change the text first and place the caret after that, so that
 * the clamp sees the new length.
 */
#include "scene/internal/line_editor.h"

#include "base/text.h"

namespace vintaro::detail {

void LineEditor::SetText(std::u32string text) {
    text_ = std::move(text);
    MoveCaret(text_.size());
}

std::u32string_view LineEditor::Selection() const {
    return std::u32string_view(text_).substr(SelectionBegin(), SelectionEnd() - SelectionBegin());
}

void LineEditor::MoveCaret(size_t position) {
    ExtendSelection(position);
    anchor_ = caret_;
}

void LineEditor::ExtendSelection(size_t position) {
    caret_ = std::min(position, text_.size());
}

void LineEditor::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void LineEditor::ReplaceSelection(std::u32string_view text) {
    const size_t begin = SelectionBegin();
    text_.replace(begin, SelectionEnd() - begin, text);
    MoveCaret(begin + text.size());
}

bool LineEditor::Apply(const KeyStroke& stroke) {
    // Without Shift, Left and Right drop a selection at its edge instead of stepping: with 2 to 5
    // selected, Left goes to 2 and Right to 5, even with Ctrl.
    const bool collapses = HasSelection() && !stroke.shift;
    switch (stroke.key) {
        case Key::Left:
            GoTo(collapses ? SelectionBegin() : Before(stroke), stroke);
            return true;
        case Key::Right:
            GoTo(collapses ? SelectionEnd() : After(stroke), stroke);
            return true;
        case Key::Home:
            GoTo(0, stroke);
            return true;
        case Key::End:
            GoTo(text_.size(), stroke);
            return true;
        case Key::Backspace:
            DeleteUpTo(Before(stroke));
            return true;
        case Key::Delete:
            DeleteUpTo(After(stroke));
            return true;
        case Key::SelectAll:
            SelectAll();
            return true;
        default:
            return false;
    }
}

// With Ctrl, separators are skipped before the word: in "ab, cd" the caret goes from 6 to 4, then
// to 0.
size_t LineEditor::Before(const KeyStroke& stroke) const {
    size_t position = caret_;
    if (!stroke.control) return position > 0 ? position - 1 : 0;
    while (position > 0 && !IsLetterOrDigit(text_[position - 1])) --position;
    while (position > 0 && IsLetterOrDigit(text_[position - 1])) --position;
    return position;
}

size_t LineEditor::After(const KeyStroke& stroke) const {
    size_t position = caret_;
    // May point one past the end; ExtendSelection clamps it for both callers.
    if (!stroke.control) return position + 1;
    while (position < text_.size() && !IsLetterOrDigit(text_[position])) ++position;
    while (position < text_.size() && IsLetterOrDigit(text_[position])) ++position;
    return position;
}

void LineEditor::GoTo(size_t position, const KeyStroke& stroke) {
    stroke.shift ? ExtendSelection(position) : MoveCaret(position);
}

// An existing selection is erased as it is and the position ignored.
void LineEditor::DeleteUpTo(size_t position) {
    if (!HasSelection()) ExtendSelection(position);
    ReplaceSelection({});
}

}  // namespace vintaro::detail
