// The modal box in which the library panel asks its questions. It knows nothing of the library: it collects names, a
// message and a save kind, hides, and then calls back, so an answer may ask the next question. A name that the
// caller's check refuses keeps the box open with the reason, and with all that was typed; so does a form whose OK
// waits for the server, until the server has done what it was asked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/routine.h"
#include "library/operations/save_kind_ui_state.h"
#include "library/operations/user_games_request.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Control;
class OverlayFrame;
class SceneObject;
class StatusLine;
class TextInput;

enum class UserGamesContextMenuItem { CreateFolder, Rename, Delete, CreateListFromFolder };

namespace UserGamesContextMenuRules {

std::vector<UserGamesContextMenuItem> ForNode(bool isFolder, bool isProtectedRoot);

}  // namespace UserGamesContextMenuRules

/// What a save or share form starts with.
struct SaveFormContent {
    SaveKindUiState state;
    GameSaveKind defaultKind = GameSaveKind::TaskOnly;
    std::string listMsg;
    std::string gameMsg;
    /// Whether the message's label says whose it is, the game's or the list's.
    bool useScopedLabels = true;
};

class UserGamesContextOverlay {
public:
    explicit UserGamesContextOverlay(SceneObject& parent);

    void Hide();

    void ShowActionMenu(const std::vector<UserGamesContextMenuItem>& items,
                        const std::function<void(UserGamesContextMenuItem)>& onItem);
    /// Says why a name cannot be taken; none when it can.
    using NameCheck = std::function<std::optional<std::string>(const std::string& name)>;

    void ShowNamePrompt(std::string_view titleKey, const std::string& initialValue, NameCheck check,
                        std::function<void(const std::string& name)> onOk);
    void ShowNameMsgPrompt(std::string_view titleKey, const std::string& defaultName, const std::string& defaultMsg,
                           NameCheck check, std::function<void(const std::string& name, const std::string& msg)> onOk);
    void ShowSaveForm(const std::string& defaultName, const SaveFormContent& content, NameCheck check,
                      std::function<void(const std::string& name, const SaveChoice&)> onOk);
    void ShowShareForm(const SaveFormContent& content, std::function<void(const SaveChoice&)> onOk);
    /// What an OK that asks the server comes to: nothing once it is done, or why the box stays open.
    using AskingOk = std::function<Routine<std::optional<Caption>>(const SaveChoice&)>;
    /// A share form whose OK waits for the server with the box open, so that what was typed outlasts a server that
    /// could not do it; the box says why. Closing the box gives the request up.
    void ShowAskingShareForm(const SaveFormContent& content, AskingOk onOk);
    void ShowLoadForm(const SelectableKinds& kinds, std::function<void(GameSaveKind)> onOk);

private:
    void PrepareBox();
    void AddTitle(std::string name, std::string_view key);
    TextInput& AddNameField(const std::string& text);
    /// Adds OK and Cancel, and shows the box. The controls are still there when `onOk` runs. With a check, OK first
    /// asks it about the name field's text, and a refusal keeps the box open and says why.
    void ShowWithButtons(std::function<void()> onOk, TextInput* name = nullptr, NameCheck check = nullptr);
    /// The same, with `accept` as it is: it is for the caller to hide the box. Gives the OK button.
    Control& ShowWithAccept(std::function<void()> accept);
    std::function<void()> HideThen(std::function<void()> action);
    Routine<> AskRoutine(Routine<std::optional<Caption>> asked, Weak<StatusLine> status, Weak<Control> ok);

    OverlayFrame& frame_;
    RoutineHandle asking_;
    RoutineHost routines_;
};

}  // namespace vintaro
