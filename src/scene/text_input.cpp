/*
 * Edits one line of text, with a LineEditor holding the characters, the caret and the selection.
 * Input changes the editor first; Commit then copies its text into text_, restarts the blinking,
 * refreshes the view and fires the change event last. Selecting the input starts editing, and
 * EndEditing is the single way out. Positions count characters, while the length limit counts
 * UTF-16 units. RefreshView derives the scrolling, the caret and the selection bar from label
 * widths, so it also runs after each layout.
 */
#include "scene/text_input.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/runtime.h"
#include "base/text.h"
#include "platform/device.h"
#include "scene/canvas.h"
#include "scene/image.h"
#include "scene/internal/line_editor.h"
#include "scene/label.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace {

/// Holds even without a length limit, whatever is on the clipboard.
constexpr size_t kLongestText = 16384;
constexpr double kBlinkSeconds = 0.5;
constexpr double kDoubleClickSeconds = 0.4;
constexpr char32_t kPasswordDot = U'•';
constexpr Insets kAreaInsets = Insets::Of(4, 1);
constexpr Insets kTextInsets = Insets::Of(6, 0);
/// Of the font size.
constexpr float kCaretHeight = 1.05F;
constexpr Color kSelectionColor{0.35F, 0.55F, 0.95F, 0.45F};
constexpr Color kPlaceholderColor{0.5F, 0.5F, 0.5F, 1};

size_t LimitOf(int maxLength) {
    return maxLength > 0 ? static_cast<size_t>(maxLength) : kLongestText;
}

// A character outside the basic plane, such as most emoji, counts as two.
size_t UnitsOf(std::u32string_view text) {
    return Utf16Length(EncodeUtf8(text));
}

std::u32string OnOneLine(std::string_view text) {
    std::u32string line = DecodeUtf8(text);
    // Line breaks vanish and leave no space, so two lines are joined directly.
    std::erase_if(line, IsControl);
    return line;
}

/// The characters of `typed` that may stand between what is before and after the selection.
std::u32string Allowed(InputKind kind, std::u32string typed, const detail::LineEditor& editor) {
    if (kind == InputKind::Email) std::erase_if(typed, IsWhiteSpace);
    if (kind != InputKind::Integer) return typed;
    // Nothing may stand before a minus that stays in the text.
    if (editor.AfterSelection().starts_with('-')) return {};

    std::u32string number;
    for (const char32_t character : typed) {
        // A minus counts only as the very first character of the whole text: "-1-2" typed into an
        // empty field becomes "-12".
        const bool isSign = character == '-' && number.empty() && editor.BeforeSelection().empty();
        if (isSign || IsAsciiDigit(character)) number += character;
    }
    return number;
}

}  // namespace

TextInput::TextInput(SceneObject& object, InputKind kind)
    : Control(object),
      background_(object.Ensure<Image>(kWhite)),
      textArea_(object.AddChild("TextArea")),
      selection_(textArea_.AddChild("Selection").Add<Image>(kSelectionColor).SetTakesHits(false)),
      placeholder_(textArea_.AddChild("Placeholder").Add<Label>().SetColor(kPlaceholderColor)),
      label_(textArea_.AddChild("Text").Add<Label>().SetColor(kBlack)),
      caret_(textArea_.AddChild("Caret").Add<Image>(kBlack).SetTakesHits(false)),
      editor_(std::make_unique<detail::LineEditor>()),
      kind_(kind) {
    textArea_.Add<Clip>();
    textArea_.Rect().Stretch(kAreaInsets);
    for (Label* label : {&placeholder_, &label_}) label->SetWrapping(false).Object().Rect().Stretch(kTextInsets);
    RefreshView();
}

// Defined here because the header only declares LineEditor, and deleting it needs the complete
// type.
TextInput::~TextInput() = default;

void TextInput::SetText(std::string_view text, Notify notify) {
    const std::string line = TruncateUtf16(EncodeUtf8(OnOneLine(text)), LimitOf(maxLength_));
    if (line == text_) return;
    // Text set by code during editing becomes what Esc goes back to.
    textBeforeEditing_ = line;
    editor_->SetText(DecodeUtf8(line));
    Commit(notify);
}

TextInput& TextInput::SetKind(InputKind kind) {
    kind_ = kind;
    RefreshView();
    return *this;
}

TextInput& TextInput::SetMaxLength(int length) {
    maxLength_ = length;
    // Applies the new limit to the present text, without a change event.
    SetText(text_, Notify::No);
    return *this;
}

TextInput& TextInput::SetPlaceholder(std::string text) {
    placeholder_.SetText(std::move(text));
    return *this;
}

TextInput& TextInput::SetFontSize(float size) {
    label_.SetFontSize(size);
    placeholder_.SetFontSize(size);
    return *this;
}

TextInput& TextInput::SetCaret(float width, Color color) {
    caretWidth_ = width;
    caret_.SetColor(color);
    RefreshView();
    return *this;
}

TextInput& TextInput::SetSelectionColor(Color color) {
    selection_.SetColor(color);
    return *this;
}

void TextInput::BeginEditing() {
    Select();
    // After Return the input can still be selected while its editing is over, so editing is
    // started here if Select has not done so.
    if (IsSelected() && !editing_) OnSelect();
}

void TextInput::BeginEditingAt(int anchor, int caret) {
    BeginEditing();
    if (!editing_) return;
    const auto within = [this](int position) {
        return static_cast<size_t>(std::clamp(position, 0, static_cast<int>(editor_->Text().size())));
    };
    editor_->MoveCaret(within(anchor));
    editor_->ExtendSelection(within(caret));
    RequestLayout();
}

int TextInput::CaretPosition() const {
    return static_cast<int>(editor_->Caret());
}

int TextInput::SelectionAnchor() const {
    const size_t caret = editor_->Caret();
    // The caret is at one end of the selection, so the anchor is the other; without a selection
    // both ends are the caret.
    return static_cast<int>(caret == editor_->SelectionBegin() ? editor_->SelectionEnd() : editor_->SelectionBegin());
}

float TextInput::CaretX() const {
    const float textLeft = label_.Object().Rect().ScreenBounds().x - textArea_.Rect().ScreenBounds().x;
    return textLeft + OffsetOf(editor_->Caret()) - scroll_;
}

std::string TextInput::SelectedText() const {
    return editing_ ? EncodeUtf8(editor_->Selection()) : "";
}

bool TextInput::Submit() {
    if (editing_) return false;
    BeginEditing();
    return editing_;
}

bool TextInput::OnPress(const PointerEvent& event) {
    BeginEditing();
    if (editing_) {
        // Replaces the selection of the whole text that BeginEditing makes with a caret at the
        // pointer.
        editor_->MoveCaret(IndexAt(event.position));
        Commit(Notify::No);
    }
    return Control::OnPress(event);
}

bool TextInput::OnClick(const PointerEvent& /*event*/) {
    const double previous = std::exchange(lastClickAt_, Now::Seconds());
    // The starting value of -1 keeps a first click at time 0 from counting as a double click.
    if (editing_ && lastClickAt_ - previous <= kDoubleClickSeconds) {
        editor_->SelectAll();
        Commit(Notify::No);
    }
    return true;
}

// A drag along the line selects; one across it is left to scroll the form.
bool TextInput::OnBeginDrag(const PointerEvent& event) {
    return editing_ && std::abs(event.delta.x) > std::abs(event.delta.y);
}

void TextInput::OnDrag(const PointerEvent& event) {
    editor_->ExtendSelection(IndexAt(event.position));
    Commit(Notify::No);
}

// The view follows with the layout, so that a press which caused this still finds the text where it was.
void TextInput::OnSelect() {
    editing_ = true;
    textBeforeEditing_ = text_;
    caretMovedAt_ = Now::Seconds();
    editor_->SelectAll();
    RequestLayout();
}

void TextInput::OnDeselect() {
    EndEditing();
}

bool TextInput::OnKey(const KeyStroke& stroke) {
    if (!editing_) return false;
    switch (stroke.key) {
        case Key::Text:
            Type(stroke.text);
            return true;
        case Key::Space:
            // Taken but adds nothing, since only Key::Text types characters.
            return true;
        case Key::Return:
            // Holding Return down must not submit again and again.
            if (stroke.repeat) return true;
            EndEditing();
            submitted.Fire(std::string(text_));
            return true;
        case Key::Escape:
            // Passes a copy, because SetText assigns to textBeforeEditing_ while it runs.
            SetText(std::string(textBeforeEditing_));
            EndEditing();
            return false;
        default:
            if (!editor_->Apply(stroke) && !UseClipboard(stroke)) return false;
            // A paste has already been committed by Type, so this finds no difference and fires
            // nothing more; caret moves and Cut depend on it.
            Commit(Notify::Yes);
            return true;
    }
}

void TextInput::LateTick() {
    // At 0.7 seconds after the last move the quotient is 1.4, its floor 1 is odd, and the caret is
    // hidden. It shows again from 1 second on.
    const bool inShownHalf = FloorToInt((Now::Seconds() - caretMovedAt_) / kBlinkSeconds) % 2 == 0;
    caret_.SetEnabled(editing_ && inShownHalf && !editor_->HasSelection());
}

void TextInput::OnLaidOut() {
    RefreshView();
}

void TextInput::EndEditing() {
    // The loss of the selection after Return comes here again; the flag makes editEnded fire once
    // per editing.
    if (!std::exchange(editing_, false)) return;
    textBeforeEditing_.clear();
    RefreshView();
    editEnded.Fire(std::string(text_));
}

bool TextInput::UseClipboard(const KeyStroke& stroke) {
    if (stroke.key == Key::Paste) {
        Type(Device::Get().ClipboardText());
        return true;
    }
    if (stroke.key != Key::Copy && stroke.key != Key::Cut) return false;
    // The key still counts as handled, but the clipboard keeps what it had.
    if (kind_ == InputKind::Password || !editor_->HasSelection()) return true;
    Device::Get().SetClipboardText(SelectedText());
    if (stroke.key == Key::Cut) editor_->ReplaceSelection({});
    return true;
}

void TextInput::Type(std::string_view typed) {
    const size_t kept = UnitsOf(editor_->BeforeSelection()) + UnitsOf(editor_->AfterSelection());
    // With a limit of 10 and 7 units outside the selection, 3 are left. The min keeps the unsigned
    // difference from wrapping when the text is already over the limit.
    const size_t room = LimitOf(maxLength_) - std::min(kept, LimitOf(maxLength_));
    const std::u32string allowed = Allowed(kind_, OnOneLine(TruncateUtf16(typed, kLongestText)), *editor_);
    // Cutting after the filter means that rejected characters take up no room.
    const std::u32string added = DecodeUtf8(TruncateUtf16(EncodeUtf8(allowed), room));
    // Input that is rejected entirely leaves the selection as it was.
    if (added.empty()) return;
    editor_->ReplaceSelection(added);
    Commit(Notify::Yes);
}

void TextInput::Commit(Notify notify) {
    const std::string text = EncodeUtf8(editor_->Text());
    const bool differs = std::exchange(text_, text) != text;
    caretMovedAt_ = Now::Seconds();
    RefreshView();
    // Fires with the local copy, so a listener that sets the text does not change the argument
    // under later listeners.
    if (differs && notify == Notify::Yes) changed.Fire(text);
}

std::u32string TextInput::ShownCharacters() const {
    // One dot per character keeps indices and widths in step with the editor.
    return kind_ == InputKind::Password ? std::u32string(editor_->Text().size(), kPasswordDot) : editor_->Text();
}

float TextInput::OffsetOf(size_t index) const {
    return label_.WidthOf(EncodeUtf8(ShownCharacters().substr(0, index)));
}

size_t TextInput::IndexAt(Vec2 point) const {
    const float x = point.x - label_.Object().Rect().ScreenBounds().x + scroll_;
    size_t low = 0;
    size_t high = editor_->Text().size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        // A point right of a character's middle belongs after it. With four characters 10 wide and
        // x at 17, the search compares 25, then 15, and returns 2.
        if (x > (OffsetOf(middle) + OffsetOf(middle + 1)) / 2) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void TextInput::RefreshView() {
    label_.SetText(EncodeUtf8(ShownCharacters()));
    placeholder_.SetEnabled(text_.empty());
    selection_.SetEnabled(editing_ && editor_->HasSelection());
    if (!editing_) {
        caret_.SetEnabled(false);
        scroll_ = 0;
        label_.SetShift(0);
        return;
    }

    // Leaves space for the caret behind the last character.
    const float room = std::max(0.0F, label_.Object().Rect().Width() - caretWidth_);
    const float caret = OffsetOf(editor_->Caret());
    // The inner clamp brings the caret into view, and the outer one leaves no gap at the right
    // after text was removed. With room 100 and the caret at the end of a text 150 wide, a scroll
    // of 0 becomes 50.
    scroll_ = Clamp(Clamp(scroll_, caret - room, caret), 0.0F, std::max(0.0F, OffsetOf(editor_->Text().size()) - room));
    label_.SetShift(-scroll_);

    const float height = label_.ShownFontSize() * kCaretHeight;
    const float caretX = CaretX();
    const float begin = OffsetOf(editor_->SelectionBegin());
    const float length = OffsetOf(editor_->SelectionEnd()) - begin;
    caret_.Object().Rect().Place(Align::Left, {caretWidth_, height}, {caretX, 0});
    // Taking the caret's own offset from its place gives the scrolled start of the text, from
    // which the selection is measured.
    selection_.Object().Rect().Place(Align::Left, {length, height}, {caretX - caret + begin, 0});
}

}  // namespace vintaro
