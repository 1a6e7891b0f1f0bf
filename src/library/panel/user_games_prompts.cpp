/*
 * Maps a menu item or a drop to the question that must be answered first, and hands the answer to
 * the presenter or to sharing. Menu choices go through HandleContextItem; drops go through
 * HandleTransferOp, where the planner picks the operation from the source and target kinds. The
 * callbacks run after these methods have returned, so they capture paths and nodes by value. The
 * clipboard is read before anything is asked, so a failed read shows a message and opens no box.
 */
#include "library/panel/user_games_prompts.h"

#include "base/files.h"
#include "library/operations/string_store_ops.h"
#include "library/sharing/platform_game_io.h"

namespace vintaro {
namespace {

// Call it only with a failed result. An error without a text of its own gets the general message
// about a denied clipboard.
std::string ClipboardFailureText(const ExchangeResult<std::string>& clipboard) {
    return clipboard.Error().empty() ? HexLocalization::Get("msg.clipboard_denied") : clipboard.Error();
}

UserGamesContextOverlay::NameCheck CheckFor(NameUse use) {
    return [use](const std::string& name) { return UserGamesTreePresenter::NameRefusal(name, use); };
}

/// For a file to be written in the folder, where a folder of the name would be in the way.
UserGamesContextOverlay::NameCheck CheckForFileIn(std::string folderPath) {
    // The check owns its copy of the path, since it runs when OK is pressed, long after the
    // caller's string may be gone.
    return [folderPath = std::move(folderPath)](const std::string& name) {
        return UserGamesTreePresenter::FileNameRefusal(folderPath, name);
    };
}

/// For a folder to be made in the parent, where anything of the name would be in the way.
UserGamesContextOverlay::NameCheck CheckForFolderIn(std::string parentPath) {
    return [parentPath = std::move(parentPath)](const std::string& name) {
        return UserGamesTreePresenter::FolderNameRefusal(parentPath, name);
    };
}

}  // namespace

void UserGamesPrompts::ShowMenuFor(const NodeInfo& node) {
    // The menu depends on whether the node is a folder and whether it is a protected root.
    overlay_.ShowActionMenu(
        UserGamesContextMenuRules::ForNode(node.IsFolder, StringStoreOps::IsProtectedRoot(node.FullPath)),
        [this, node](UserGamesContextMenuItem item) { HandleContextItem(node, item); });
}

void UserGamesPrompts::HandleContextItem(const NodeInfo& node, UserGamesContextMenuItem item) {
    const std::string path = node.FullPath;
    switch (item) {
        case UserGamesContextMenuItem::CreateFolder:
            return overlay_.ShowNamePrompt(
                "panel.create_folder", "", CheckForFolderIn(path),
                [this, path](const std::string& name) { presenter_.CreateFolderAt(path, name); });
        case UserGamesContextMenuItem::Rename:
            return overlay_.ShowNamePrompt(
                "panel.rename", node.Name, CheckFor(NameUse::NewName),
                [this, path](const std::string& name) { presenter_.RenamePath(path, name); });
        // Deleting is confirmed through the view and not in the overlay; the text differs for
        // folders and games.
        case UserGamesContextMenuItem::Delete:
            return view_.RequestConfirm(
                TextKey(node.IsFolder ? "msg.confirm_delete_folder" : "msg.confirm_delete_game", {{"name", node.Name}}),
                [this, path] { presenter_.DeletePath(path); });
        // The new list is checked against the contents of the very folder that it is made from.
        case UserGamesContextMenuItem::CreateListFromFolder:
            return overlay_.ShowNamePrompt(
                "panel.create_list", HexLocalization::Get("gamelist.default_name"), CheckForFileIn(path),
                [this, path](const std::string& name) { presenter_.CreateListFromFolder(path, name); });
    }
}

// The source and target are only read during the call; what a later answer needs is copied out
// first.
void UserGamesPrompts::HandleTransferOp(const UserGamesTransferSource& source, const UserGamesTransferTarget& target) {
    using Op = UserGamesTransferOp;
    // The target may be a member of a row's drop target, which goes when the tree is rebuilt, so
    // both paths are copied before anything else is called.
    const std::string file = source.path;
    const std::string folder = target.path;
    switch (UserGamesTransferPlanner::Plan(source.kind, target.kind)) {
        // Reached in normal use, because the drag host also reports drops on targets that do not
        // accept the source.
        case Op::None:
            return view_.ShowMessage(HexLocalization::Get("msg.drop_invalid"));
        // The name is checked against the folder dropped on, the same one that SaveToFolder later
        // receives.
        case Op::SaveFieldToFolder:
            return overlay_.ShowSaveForm(UserGamesTreePresenter::DefaultGameName(), FormForField(),
                                         CheckForFileIn(folder),
                                         [this, folder](const std::string& name, const SaveChoice& choice) {
                                             presenter_.SaveToFolder(folder, name, choice);
                                         });
        case Op::ShareField:
            return overlay_.ShowShareForm(FormForField(),
                                          [this](const SaveChoice& choice) { sharing_.ShareFieldContent(choice); });
        // Unlike ShareField, the callback returns the routine of the request, and the box waits
        // for its outcome before it closes.
        case Op::GenerateQrFromField:
            return overlay_.ShowAskingShareForm(
                FormForField(), [this](const SaveChoice& choice) { return sharing_.GenerateQrFromField(choice); });
        case Op::ShareStoredFile:
            return overlay_.ShowShareForm(FormForStoredFile(file), [this, file](const SaveChoice& choice) {
                sharing_.ShareStoredGame(file, choice);
            });
        case Op::GenerateQrFromStoredFile:
            return overlay_.ShowAskingShareForm(FormForStoredFile(file), [this, file](const SaveChoice& choice) {
                return sharing_.GenerateQrFromStoredFile(file, choice);
            });
        case Op::LoadStoredFile:
            // The form is about the file that was dropped, and the tree says which one that is.
            presenter_.ShowChangeAt(file);
            // The kinds on offer come from the file itself, not from the playfield.
            return overlay_.ShowLoadForm(UserGamesTreePresenter::GetSaveKindUiStateForStoredFile(file).whole,
                                         [this, file](GameSaveKind kind) { presenter_.LoadFromStorage(file, kind); });
        case Op::PasteClipboardToFolder:
            return BeginClipboardToFolder(folder);
        case Op::PasteClipboardToField:
            return BeginClipboardToField();
        // The plan saw only the kinds. Accepts also gets the paths, so a pair that it turns down
        // is dropped here without a message.
        case Op::MoveStoredItem:
            if (UserGamesTransferPlanner::Accepts(source, target)) presenter_.MovePathToFolder(file, folder);
            return;
        case Op::UniteIntoGameList:
            return BeginUniteIntoGameList(source.path, target.path);
    }
}

SaveFormContent UserGamesPrompts::FormForField() const {
    // `useScopedLabels` keeps its default of true, as the playfield can have both a list message
    // and a game message.
    return {.state = presenter_.GetSaveKindUiStateForPlayfield(),
            .defaultKind = presenter_.SelectedSaveKind(),
            .listMsg = presenter_.PeekPlayfieldListMessage(),
            .gameMsg = presenter_.PeekPlayfieldMessage()};
}

// A stored file has a single message, passed as `gameMsg` under a label that does not say whose it
// is. `defaultKind` stays TaskOnly and `listMsg` empty.
SaveFormContent UserGamesPrompts::FormForStoredFile(const std::string& path) {
    return {.state = UserGamesTreePresenter::GetSaveKindUiStateForStoredFile(path),
            .gameMsg = UserGamesTreePresenter::PeekStoredMessage(path),
            .useScopedLabels = false};
}

void UserGamesPrompts::BeginClipboardToFolder(const std::string& folderPath) {
    const ExchangeResult<std::string> clipboard = PlatformGameIO::TryReadClipboard();
    if (!clipboard) return view_.ShowMessage(ClipboardFailureText(clipboard));
    // The name is asked for in the callback, so the box opens only once there is a record to
    // store. The record then travels inside the OK callback until a name is accepted.
    sharing_.ReadPastedForFolder(*clipboard, [this, folderPath](GameOrList record) {
        overlay_.ShowNamePrompt("panel.name_label", UserGamesTreePresenter::DefaultGameName(),
                                CheckForFileIn(folderPath),
                                [this, folderPath, record = std::move(record)](const std::string& name) {
                                    sharing_.StoreInFolder(folderPath, name, record);
                                });
    });
}

void UserGamesPrompts::BeginClipboardToField() {
    const ExchangeResult<std::string> clipboard = PlatformGameIO::TryReadClipboard();
    if (!clipboard) return view_.ShowMessage(ClipboardFailureText(clipboard));
    // Nothing is asked here: the text goes straight on to sharing.
    sharing_.HandlePastedGameJson(*clipboard);
}

// The box starts with the target's own name and message, so pressing OK at once keeps both. The
// name is checked in the target's parent folder, where the check objects to a folder of that name
// but not to the target file itself.
void UserGamesPrompts::BeginUniteIntoGameList(const std::string& sourcePath, const std::string& targetPath) {
    overlay_.ShowNameMsgPrompt("panel.unite_list", FileNameOf(targetPath),
                               UserGamesTreePresenter::PeekStoredMessage(targetPath),
                               CheckForFileIn(StringStoreOps::ParentPath(targetPath)),
                               [this, sourcePath, targetPath](const std::string& name, const std::string& msg) {
                                   presenter_.UniteStoredLeaves(sourcePath, targetPath, name, msg);
                               });
}

}  // namespace vintaro
