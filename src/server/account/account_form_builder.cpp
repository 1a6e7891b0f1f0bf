/*
 * Builds form rows whose values live in AccountPanelState. What the player types or ticks goes
 * straight into that state, and a row that mirrors it leaves a closure in refreshers_ that copies
 * the state back when Refresh runs. Values set that way use Notify::No, so a refresh does not come
 * back as an edit. Nothing here calls Refresh by itself; the owner has to do so when the state
 * changes. The closures hold references to the widgets, which must therefore still exist whenever
 * Refresh is called.
 */
#include "server/account/account_form_builder.h"

#include <algorithm>

#include "server/account/credential_autofill_presenter.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

constexpr float kHintScale = 0.85F;
// The caption may shrink to this share of the body size: with a body size of 20, no smaller than
// 13.
constexpr float kSmallestCaptionScale = 0.65F;
/// The share of a password's header that its caption takes; the rest is the button's.
constexpr float kCaptionShare = 0.5F;
constexpr float kHeaderGap = 8;

void AddHint(SceneObject& parent, const AccountInputRow& row, const DialogLayoutMetrics& metrics) {
    Label& hint = CreateRadioSizedLabel(parent, std::string(row.labelKey) + "_hint", TextKey(row.hintKey), metrics);
    hint.SetItalic();
    FollowMetrics(hint.Object(), metrics, [&hint](const DialogLayoutMetrics& current) {
        hint.SetFontSize(kHintScale * current.BodyFontSize);
        // With no minimum height, the row can be as low as the small text.
        hint.Object().Ensure<LayoutSizes>().SetMinHeight(0);
    });
}

}  // namespace

AccountFormBuilder::AccountFormBuilder(OverlayFrame& frame, AccountPanelState& state,
                                       CredentialAutofillPresenter& autofill)
    : frame_(frame), state_(state), autofill_(autofill) {}

TextInput& AccountFormBuilder::AddInput(SceneObject& parent, const AccountInputRow& row) {
    const DialogLayoutMetrics& metrics = frame_.Metrics();
    const AccountField field = row.field;
    Button* revealButton = nullptr;
    // Only a password row gets a reveal button; for other kinds the pointer stays null and the
    // refresher below skips that part.
    if (row.kind == InputKind::Password) {
        revealButton = &AddPasswordHeader(parent, row);
    } else {
        CreateBodyLabel(parent, std::string(row.labelKey) + "_label", TextKey(row.labelKey), metrics);
    }
    if (!row.hintKey.empty()) AddHint(parent, row, metrics);

    TextInput& input = CreateTextFieldRow(parent, NameOfKey(row.labelKey), metrics, &frame_.Scope()).SetKind(row.kind);
    SetPlaceholder(input, TextKey(row.labelKey));
    // The field is captured by value, since `row` is a reference that may be gone when the player
    // types.
    input.changed.Listen(*this, [this, field](const std::string& text) { state_.SetText(field, text); });
    autofill_.Track(input, row.autofill);
    // `filled` is one event for all tracked inputs, so each row compares addresses and takes only
    // its own.
    autofill_.filled.Listen(*this, [this, field, &input](TextInput& filled) {
        if (&filled == &input) state_.SetText(field, input.Text());
    });

    refreshers_.emplace_back([this, field, &input, revealButton] {
        // Writes only a different text. After the player's own typing both sides agree already,
        // and the input is left alone.
        if (input.Text() != state_.Text(field)) input.SetText(state_.Text(field), Notify::No);
        if (revealButton != nullptr) ShowPassword(input, *revealButton, state_.IsRevealed(field));
    });
    return input;
}

void AccountFormBuilder::AddOption(SceneObject& parent, std::string name, std::string_view labelKey,
                                   AccountOption option) {
    Toggle& toggle =
        CreateCheckboxRow(parent, std::move(name), TextKey(labelKey), frame_.Metrics(), &frame_.Scope()).Toggle;
    toggle.changed.Listen(*this, [this, option](bool on) { state_.SetOption(option, on); });
    refreshers_.emplace_back([this, option, &toggle] { toggle.SetOn(state_.IsOn(option), Notify::No); });
}

Button& AccountFormBuilder::AddButton(SceneObject& parent, std::string_view labelKey, std::function<void()> onClick,
                                      const std::function<bool()>& isAvailable) {
    Button& button = CreateKeyButton(parent, labelKey, std::move(onClick), frame_.Metrics(), &frame_.Scope());
    // Asked again at each Refresh, so a change that does not lead to a Refresh leaves the button
    // as it was.
    if (isAvailable) refreshers_.emplace_back([&button, isAvailable] { button.SetInteractable(isAvailable()); });
    return button;
}

void AccountFormBuilder::Refresh() {
    for (const auto& refresh : refreshers_) refresh();
}

Button& AccountFormBuilder::AddPasswordHeader(SceneObject& parent, const AccountInputRow& row) {
    const DialogLayoutMetrics& metrics = frame_.Metrics();
    SceneObject& header = parent.AddChild(NameOfKey(row.labelKey) + "_header");

    Label& caption = CreateBodyLabel(header, std::string(row.labelKey) + "_label", TextKey(row.labelKey), metrics);
    caption.SetWrapping(false).SetOverflow(TextOverflow::Ellipsis);
    caption.Object().Rect().Span({0, 0}, {kCaptionShare, 1}, {.right = kHeaderGap});

    // Left out of the Tab order, which leads from one input straight to the next.
    Button& button = CreateActionButton(
        header, "PasswordVisibility", {}, [this, field = row.field] { state_.ToggleRevealed(field); }, metrics);
    button.Object().Rect().Span({kCaptionShare, 0}, {1, 1});

    KeepOwnSizes(header);
    FollowMetrics(header, metrics, [&header, &caption, &button](const DialogLayoutMetrics& current) {
        const float fontSize = current.FieldFontSize();
        // Leaves room for the button's text: with a LabelRowHeight of 24 and a font size of 20,
        // the header gets 28.
        SetLayoutHeight(header, std::max(current.LabelRowHeight, fontSize + kHeaderGap));
        caption.SetAutoSize(kSmallestCaptionScale * current.BodyFontSize, current.BodyFontSize);
        MobileUiFontScale::ApplyToButton(button, fontSize);
    });
    return button;
}

/// The input follows even while a native field covers it, so it is right at once should that field go away.
void AccountFormBuilder::ShowPassword(TextInput& input, Button& revealButton, bool revealed) {
    const InputKind kind = revealed ? InputKind::Text : InputKind::Password;
    // Runs at every Refresh, so the kind is set only when it really changes.
    if (input.Kind() != kind) input.SetKind(kind);
    autofill_.SetPasswordRevealed(input, revealed);
    SetButtonLabel(revealButton, TextKey(revealed ? "auth.password_hide" : "auth.password_show"));
}

}  // namespace vintaro
