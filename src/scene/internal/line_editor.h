// One line of text with a caret and a selection, and the keys that change them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/input.h"

namespace vintaro::detail {

/// Positions count characters. The selection runs between the anchor and the caret.
class LineEditor {
public:
    const std::u32string& Text() const { return text_; }
    /// Puts the caret at the end.
    void SetText(std::u32string text);

    size_t Caret() const { return caret_; }
    size_t SelectionBegin() const { return std::min(anchor_, caret_); }
    size_t SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    std::u32string_view BeforeSelection() const { return std::u32string_view(text_).substr(0, SelectionBegin()); }
    std::u32string_view Selection() const;
    std::u32string_view AfterSelection() const { return std::u32string_view(text_).substr(SelectionEnd()); }

    void MoveCaret(size_t position);
    void ExtendSelection(size_t position);
    void SelectAll();
    void ReplaceSelection(std::u32string_view text);

    /// Moving, selecting and deleting; false for any other key.
    bool Apply(const KeyStroke& stroke);

private:
    /// One character from the caret, or with Ctrl one word.
    size_t Before(const KeyStroke& stroke) const;
    size_t After(const KeyStroke& stroke) const;
    void GoTo(size_t position, const KeyStroke& stroke);
    void DeleteUpTo(size_t position);

    std::u32string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
};

}  // namespace vintaro::detail
