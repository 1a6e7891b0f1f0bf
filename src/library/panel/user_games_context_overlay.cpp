/*
 * Shows the library's menus, prompts and forms one at a time in a single box that is emptied and
 * filled again for each. A form calls `PrepareBox`, adds its fields, and ends in `ShowWithAccept`,
 * mostly by way of `ShowWithButtons`, which can put a name check in front. Accepting normally
 * hides the box before the action runs, so the action may open the next form in it. The share form
 * that asks first is different: it stays open until its routine has an answer.
 */
#include "library/panel/user_games_context_overlay.h"

#include "library/panel/save_form_fields.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/status_line.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;
using Item = UserGamesContextMenuItem;

std::string_view CaptionKeyOf(Item item) {
    switch (item) {
        case Item::CreateFolder:
            return "panel.create_folder";
        case Item::Rename:
            return "panel.rename";
        case Item::Delete:
            return "panel.delete";
        case Item::CreateListFromFolder:
            break;
    }
    return "panel.create_list";
}

}  // namespace

std::vector<Item> UserGamesContextMenuRules::ForNode(bool isFolder, bool isProtectedRoot) {
    std::vector<Item> items;
    // A plain folder gets all four items, a file only rename and delete, and the protected root
    // only the two that create something.
    if (isFolder) items = {Item::CreateFolder, Item::CreateListFromFolder};
    if (!isProtectedRoot) items.insert(items.end(), {Item::Rename, Item::Delete});
    return items;
}

// The cancel callback holds `this`, so the overlay must not change its address while the frame
// lives.
UserGamesContextOverlay::UserGamesContextOverlay(SceneObject& parent)
    : frame_(OverlayFrame::Create(
          parent, "ContextOverlay",
          {.kind = OverlayKind::Box, .panelName = "ContextBox", .onCancel = [this] { Hide(); }})) {}

void UserGamesContextOverlay::Hide() {
    // Stops a question that is still waiting, so that a late answer cannot act on a form opened
    // afterwards.
    asking_.Stop();
    frame_.Hide();
}

void UserGamesContextOverlay::ShowActionMenu(const std::vector<Item>& items, const std::function<void(Item)>& onItem) {
    PrepareBox();
    for (const Item item : items) {
        // `onItem` is copied into each button, as the caller's function may be gone by the time of
        // a click.
        CreateKeyButton(frame_.Panel(), CaptionKeyOf(item), HideThen([onItem, item] { onItem(item); }),
                        frame_.Metrics(), &frame_.Scope());
    }
    CreateActionButton(
        frame_.Panel(), "Cancel", TextKey("panel.cancel"), [this] { Hide(); }, frame_.Metrics(), &frame_.Scope());
    frame_.Show();
}

void UserGamesContextOverlay::ShowNamePrompt(std::string_view titleKey, const std::string& initialValue,
                                             NameCheck check, std::function<void(const std::string&)> onOk) {
    PrepareBox();
    AddTitle("PromptTitle", titleKey);
    TextInput& name = AddNameField(initialValue);
    // `name` may be held by reference: hiding leaves the controls in place, and they are destroyed
    // only when `PrepareBox` runs for the next form. So the text can still be read after the box
    // is hidden.
    ShowWithButtons([&name, onOk = std::move(onOk)] { onOk(name.Text()); }, &name, std::move(check));
}

void UserGamesContextOverlay::ShowNameMsgPrompt(std::string_view titleKey, const std::string& defaultName,
                                                const std::string& defaultMsg, NameCheck check,
                                                std::function<void(const std::string&, const std::string&)> onOk) {
    PrepareBox();
    AddTitle("PromptTitle", titleKey);
    CreateRadioSizedLabel(frame_.Panel(), "NameLabel", TextKey("panel.name_label"), frame_.Metrics());
    TextInput& name = AddNameField(defaultName);
    TextInput& message = AddMessageField(frame_).input;
    message.SetText(defaultMsg);
    ShowWithButtons([&name, &message, onOk = std::move(onOk)] { onOk(name.Text(), message.Text()); }, &name,
                    std::move(check));
}

void UserGamesContextOverlay::ShowSaveForm(const std::string& defaultName, const SaveFormContent& content,
                                           NameCheck check,
                                           std::function<void(const std::string&, const SaveChoice&)> onOk) {
    PrepareBox();
    CreateRadioSizedLabel(frame_.Panel(), "NameLabel", TextKey("panel.name_label"), frame_.Metrics());
    TextInput& name = AddNameField(defaultName);
    const SaveChoiceFields& fields = SaveChoiceFields::AddTo(frame_, content);
    ShowWithButtons([&name, &fields, onOk = std::move(onOk)] { onOk(name.Text(), fields.Choice()); }, &name,
                    std::move(check));
}

void UserGamesContextOverlay::ShowShareForm(const SaveFormContent& content,
                                            std::function<void(const SaveChoice&)> onOk) {
    PrepareBox();
    const SaveChoiceFields& fields = SaveChoiceFields::AddTo(frame_, content);
    ShowWithButtons([&fields, onOk = std::move(onOk)] { onOk(fields.Choice()); });
}

void UserGamesContextOverlay::ShowAskingShareForm(const SaveFormContent& content, AskingOk onOk) {
    PrepareBox();
    const SaveChoiceFields& fields = SaveChoiceFields::AddTo(frame_, content);
    StatusLine& status = StatusLine::Create(frame_.Panel(), "Refusal", frame_.Metrics());
    // The routine needs the Ok button, which does not exist until the accept function has been
    // handed over. The shared pointer is filled in afterwards, and every copy of that function
    // sees it.
    auto ok = std::make_shared<Weak<Control>>();
    *ok = ShowWithAccept([this, &fields, &status, ok, onOk = std::move(onOk)] {
        // Enter in a text field gets here too, not just the button, so greying out the button
        // would not be enough to stop a second question.
        if (!asking_.IsRunning()) asking_ = routines_.Start(AskRoutine(onOk(fields.Choice()), status, *ok));
    });
}

// The controls are held weakly because the form may be gone when the answer comes; after the wait
// each is tested before use.
Routine<> UserGamesContextOverlay::AskRoutine(Routine<std::optional<Caption>> asked, Weak<StatusLine> status,
                                              Weak<Control> ok) {
    status->Show(TextKey("auth.status_working"), StatusTone::Dim);
    ok->SetInteractable(false);
    const std::optional<Caption> why = co_await std::move(asked);
    // No reason means success. The frame is hidden directly, because `Hide` would stop `asking_`,
    // which is this very routine.
    if (!why) co_return frame_.Hide();
    if (status) status->Show(*why, StatusTone::Error);
    if (ok) ok->SetInteractable(true);
}

void UserGamesContextOverlay::ShowLoadForm(const SelectableKinds& kinds, std::function<void(GameSaveKind)> onOk) {
    PrepareBox();
    AddTitle("SaveKindTitle", "panel.save_kind_header");
    SaveKindRadios& radios = SaveKindRadios::AddTo(frame_, kinds.Preferred());
    radios.Allow(kinds);
    // Comes after `Allow`, which may have moved the selection, so the focus starts on the button
    // that is really chosen.
    frame_.Scope().SetFirstFocus(radios.SelectedRow());
    ShowWithButtons([&radios, onOk = std::move(onOk)] { onOk(radios.Selected()); });
}

void UserGamesContextOverlay::PrepareBox() {
    // Hiding first makes the next Show give the focus anew.
    Hide();
    frame_.Panel().DestroyChildren();
    // The scope's registrations belong to the controls just destroyed, and must not outlast them.
    frame_.Scope().ClearRegistrations();
}

void UserGamesContextOverlay::AddTitle(std::string name, std::string_view key) {
    CreateDimLabel(frame_.Panel(), std::move(name), TextKey(key), frame_.Metrics());
}

TextInput& UserGamesContextOverlay::AddNameField(const std::string& text) {
    TextInput& field = CreateTextFieldRow(frame_.Panel(), "NameField", frame_.Metrics(), &frame_.Scope());
    field.SetText(text);
    return field;
}

// `name` may be null only when there is no `check`, since the check reads its text.
void UserGamesContextOverlay::ShowWithButtons(std::function<void()> onOk, TextInput* name, NameCheck check) {
    std::function<void()> accept = HideThen(std::move(onOk));
    if (check) {
        StatusLine& refusal = StatusLine::Create(frame_.Panel(), "Refusal", frame_.Metrics());
        // The refusal was about the old text, so it goes as soon as the name is edited.
        name->changed.Listen([&refusal](const std::string&) { refusal.Clear(); });
        // The check wraps the hiding function from outside, so a refused name leaves the box open
        // with everything typed still in it.
        accept = [name, &refusal, check = std::move(check), accept = std::move(accept)] {
            if (const std::optional<std::string> why = check(name->Text())) {
                refusal.Show(*why, StatusTone::Error);
            } else {
                accept();
            }
        };
    }
    ShowWithAccept(std::move(accept));
}

Control& UserGamesContextOverlay::ShowWithAccept(std::function<void()> accept) {
    // Finds the fields by searching the panel, so a form must add all of them before this call for
    // Enter to submit from them.
    for (TextInput* field : frame_.Panel().GetAllInChildren<TextInput>()) {
        field->submitted.Listen([accept](const std::string&) { accept(); });
    }
    frame_.Scope().SetSubmitAction(accept);
    SceneObject& row = CreateButtonRow(frame_.Panel(), "Buttons", frame_.Metrics());
    Button& ok = CreateActionButton(row, "Ok", TextKey("panel.ok"), accept, frame_.Metrics(), &frame_.Scope());
    CreateActionButton(row, "Cancel", TextKey("panel.cancel"), [this] { Hide(); }, frame_.Metrics(), &frame_.Scope());
    frame_.Show();
    return ok;
}

std::function<void()> UserGamesContextOverlay::HideThen(std::function<void()> action) {
    // Hides first: if the action opens another form, hiding afterwards would close that one.
    return [this, action = std::move(action)] {
        Hide();
        action();
    };
}

}  // namespace vintaro
