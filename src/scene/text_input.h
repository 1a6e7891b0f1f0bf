// A single-line text field. It builds its own parts, which the caller may restyle: an image on its object, and
// "TextArea", which clips "Selection", "Placeholder", "Text" and "Caret".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "scene/control.h"

namespace vintaro {

class Image;
class Label;

namespace detail {
class LineEditor;
}

enum class InputKind {
    Text,
    /// Digits, after an optional minus.
    Integer,
    /// No white space.
    Email,
    /// Shown as dots, and never copied.
    Password,
};

/// Editing starts when it is selected and ends with Return, Esc or the loss of the selection. Return goes no further.
/// Esc puts back the text from before the editing and goes on to the dialog.
class TextInput final : public Control {
public:
    explicit TextInput(SceneObject& object, InputKind kind = InputKind::Text);
    ~TextInput() override;

    Event<const std::string&> changed;
    /// Before the action of whichever control was clicked to end the editing.
    Event<const std::string&> editEnded;
    /// Return was pressed; follows editEnded.
    Event<const std::string&> submitted;

    const std::string& Text() const { return text_; }
    /// Line breaks and whatever passes the length limit are dropped; the kind limits only what the player enters.
    void SetText(std::string_view text, Notify notify = Notify::Yes);
    InputKind Kind() const { return kind_; }
    TextInput& SetKind(InputKind kind);
    /// In UTF-16 units; 0 means no limit.
    TextInput& SetMaxLength(int length);
    TextInput& SetPlaceholder(std::string text);
    /// Of the text and the placeholder.
    TextInput& SetFontSize(float size);
    /// A width of 0 hides the caret.
    TextInput& SetCaret(float width, Color color);
    TextInput& SetSelectionColor(Color color);

    Image& Background() const { return background_; }
    SceneObject& TextArea() const { return textArea_; }
    /// Both stay left-aligned and unwrapped, and the first gets its text only from the input.
    Label& TextLabel() const { return label_; }
    Label& Placeholder() const { return placeholder_; }

    bool IsEditing() const { return editing_; }
    /// Selects the input and all its text.
    void BeginEditing();
    /// Selects the input with its selection from `anchor` to the caret, in characters, as for a field that takes the
    /// place of one that was being edited.
    void BeginEditingAt(int anchor, int caret);
    /// In characters.
    int CaretPosition() const;
    /// Where the selection begins that the caret ends, in characters; the caret when nothing is selected.
    int SelectionAnchor() const;
    /// From the left edge of the text area, with the text's scrolling taken into account.
    float CaretX() const;
    std::string SelectedText() const;

    bool Submit() override;
    bool OnPress(const PointerEvent& event) override;
    bool OnClick(const PointerEvent& event) override;
    bool OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    void OnSelect() override;
    void OnDeselect() override;
    bool OnKey(const KeyStroke& stroke) override;
    void LateTick() override;
    void OnLaidOut() override;

    void EndEditing();
    bool UseClipboard(const KeyStroke& stroke);
    void Type(std::string_view typed);
    /// Takes over what the editor holds now.
    void Commit(Notify notify);
    std::u32string ShownCharacters() const;
    float OffsetOf(size_t index) const;
    size_t IndexAt(Vec2 point) const;
    void RefreshView();

    Image& background_;
    SceneObject& textArea_;
    Image& selection_;
    Label& placeholder_;
    Label& label_;
    Image& caret_;
    std::unique_ptr<detail::LineEditor> editor_;
    std::string text_;
    std::string textBeforeEditing_;
    InputKind kind_;
    int maxLength_ = 0;
    float caretWidth_ = 3;
    float scroll_ = 0;
    bool editing_ = false;
    double caretMovedAt_ = 0;
    double lastClickAt_ = -1;
};

}  // namespace vintaro
