/*
 * Builds the message field, the save kind buttons and the current-game check box, and keeps them
 * in step with one another. A change of scope goes through `ApplyScope`, which sets the allowed
 * kinds, the label and the text together. The player's typing and clicks come back through
 * listeners, while values set by the code use `Notify::No` so as not to set those off.
 */
#include "library/panel/save_form_fields.h"

#include <array>

#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

struct KindRow {
    GameSaveKind kind;
    const char* name;
    std::string_view key;
};

// The order must match the values of `GameSaveKind`, because `SaveKindRadios` finds a kind's
// button by using its value as an index.
constexpr std::array kKindRows{
    KindRow{GameSaveKind::TaskOnly, "SaveKindTask", "panel.save_kind_task"},
    KindRow{GameSaveKind::WithSolution, "SaveKindSolution", "panel.save_kind_solution"},
    KindRow{GameSaveKind::WithState, "SaveKindState", "panel.save_kind_state"},
};

}  // namespace

MessageField AddMessageField(OverlayFrame& box) {
    Label& label = CreateRadioSizedLabel(box.Panel(), "MsgLabel", TextKey("panel.game_message"), box.Metrics());
    TextInput& input = CreateTextFieldRow(box.Panel(), "MsgField", box.Metrics(), &box.Scope());
    input.SetMaxLength(GameMessage::MaxLength);
    return {label, input};
}

SaveKindRadios& SaveKindRadios::AddTo(OverlayFrame& box, GameSaveKind defaultKind) {
    return CreateVerticalSection(box.Panel(), "SaveKindSection", box.Metrics(), Align::TopLeft)
        .Add<SaveKindRadios>(box, defaultKind);
}

SaveKindRadios::SaveKindRadios(SceneObject& section, OverlayFrame& box, GameSaveKind defaultKind)
    : Component(section), selected_(defaultKind) {
    ExclusiveGroup& group = section.Add<ExclusiveGroup>();
    for (const KindRow& row : kKindRows) {
        rows_.push_back(CreateRadioRow(section, row.name, TextKey(row.key), &group, box.Metrics(), &box.Scope()));
        rows_.back().Toggle.changed.Listen([this, kind = row.kind](bool on) {
            // Moving the selection also switches the old button off; that report is ignored, so
            // only the newly chosen kind is stored.
            if (on) selected_ = kind;
        });
    }
}

void SaveKindRadios::Allow(const SelectableKinds& kinds) {
    for (size_t i = 0; i < rows_.size(); ++i) ApplyRadioInteractable(rows_[i], kinds.Allows(kKindRows[i].kind));
    selected_ = kinds.KeepOrReplace(selected_);
    // Needed when the old selection was greyed out and another kind took its place. `selected_` is
    // already right, so no listener has to hear of it.
    rows_[static_cast<size_t>(selected_)].Toggle.SetOn(true, Notify::No);
}

SaveChoiceFields& SaveChoiceFields::AddTo(OverlayFrame& box, const SaveFormContent& content) {
    const MessageField message = AddMessageField(box);
    // Attached to the label's object, so it goes when the box's content is destroyed.
    return message.label.Object().Add<SaveChoiceFields>(box, message, content);
}

SaveChoiceFields::SaveChoiceFields(SceneObject& object, OverlayFrame& box, MessageField message,
                                   SaveFormContent content)
    : Component(object),
      content_(std::move(content)),
      message_(message),
      radios_(SaveKindRadios::AddTo(box, content_.defaultKind)) {
    message_.input.changed.Listen([this](const std::string& text) {
        // Each scope keeps its own text, so switching to the current game and back loses nothing
        // that was typed.
        const bool isListText = SaveMessageFieldChoice::EditsListMessage(IsInListMessageMode(), currentGameOnly_);
        (isListText ? content_.listMsg : content_.gameMsg) = text;
    });
    // Runs even without the check box, since it also fills the field and sets the kinds. The
    // current game is preselected only if the player can switch back.
    ApplyScope(content_.state.showCurrentGameOnly && content_.state.defaultCurrentGameOnly);
    if (!content_.state.showCurrentGameOnly) return;

    // A check box, so that it does not pass for a fourth kind.
    Toggle& toggle = CreateCheckboxRow(box.Panel(), "SaveKindCurrentGameOnly",
                                       TextKey("panel.save_kind_current_game_only"), box.Metrics(), &box.Scope())
                         .Toggle;
    toggle.SetOn(currentGameOnly_, Notify::No);
    toggle.changed.Listen([this](bool on) { ApplyScope(on); });
}

SaveChoice SaveChoiceFields::Choice() const {
    return {.kind = radios_.Selected(), .msg = message_.input.Text(), .currentGameOnly = currentGameOnly_};
}

void SaveChoiceFields::ApplyScope(bool currentGameOnly) {
    using namespace SaveMessageFieldChoice;
    // Set first, because the listener and `Choice` both read the scope from here.
    currentGameOnly_ = currentGameOnly;
    radios_.Allow(content_.state.For(currentGameOnly));
    if (content_.useScopedLabels) SetCaption(message_.label, TextKey(LabelKey(IsInListMessageMode(), currentGameOnly)));
    // Without `Notify::No` the text would come back through the listener as if it had been typed.
    message_.input.SetText(
        ResolveFieldValue(IsInListMessageMode(), currentGameOnly, content_.listMsg, content_.gameMsg), Notify::No);
}

bool SaveChoiceFields::IsInListMessageMode() const {
    return content_.state.showCurrentGameOnly && content_.useScopedLabels;
}

}  // namespace vintaro
