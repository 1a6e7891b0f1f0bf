// The working half of the library panel: what is selected, and the operations on folders, games and lists. It owns no
// controls. Nothing fails towards the player: a refusal ends in a line for the view, and leaves the tree as it was.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "library/library_host.h"
#include "library/operations/save_kind_ui_state.h"
#include "library/operations/user_games_request.h"
#include "library/operations/user_games_view.h"
#include "localization/hex_localization.h"
#include "settings/store/string_store.h"

namespace vintaro {

/// What a name that the player types is for; each says in its own words what is wrong with it.
enum class NameUse { File, Folder, NewName };

class UserGamesTreePresenter {
public:
    /// Why the name cannot be taken, in the player's words; none when it can. The forms ask it before they close, so
    /// that a refused name stays there with what else was typed.
    static std::optional<std::string> NameRefusal(std::string_view name, NameUse use);
    /// As `NameRefusal` for a file, and also when a folder in `folderPath` has the name.
    static std::optional<std::string> FileNameRefusal(const std::string& folderPath, std::string_view name);
    /// As `NameRefusal` for a folder, and also when something in `parentPath` has the name.
    static std::optional<std::string> FolderNameRefusal(const std::string& parentPath, std::string_view name);

    UserGamesTreePresenter(LibraryHost& host, UserGamesView& view) : host_(host), view_(view) {}

    /// Begins a new use, with nothing selected, and makes sure of the top folder.
    void Open(UserGamesRequest request);
    /// At most once for each opening.
    void FireClosedCallback();

    /// The file last selected, saved, loaded, moved or renamed; empty when there is none.
    const std::string& SelectedFilePath() const { return selectedFilePath_; }
    /// The kind last chosen, which the forms propose.
    GameSaveKind SelectedSaveKind() const { return selectedSaveKind_; }
    void OnTreeNodeSelected(const NodeInfo& node);

    // What the forms are filled with
    bool CanSave() const;
    /// The local time as "yyyyMMdd_HHmmss".
    static std::string DefaultGameName();
    std::string PeekPlayfieldMessage() const;
    std::string PeekPlayfieldListMessage() const;
    static std::string PeekStoredMessage(const std::string& path);
    SaveKindUiState GetSaveKindUiStateForPlayfield() const;
    static SaveKindUiState GetSaveKindUiStateForStoredFile(const std::string& path);

    // Names are taken as typed, and trimmed and checked here.
    void CreateFolderAt(const std::string& parentPath, std::string_view name);
    void RenamePath(const std::string& path, std::string_view newName);
    void DeletePath(const std::string& path);
    void MovePathToFolder(const std::string& sourcePath, const std::string& destFolder);
    void SaveToFolder(const std::string& folderPath, std::string_view name, const SaveChoice& choice);
    void LoadFromStorage(const std::string& filePath, GameSaveKind kind);
    /// Replaces both entries by one list beside the target.
    void UniteStoredLeaves(const std::string& sourcePath, const std::string& targetPath, std::string_view listName,
                           std::string_view listMsg);
    /// Adds a list of the folder's single games, which stay.
    void CreateListFromFolder(const std::string& folderPath, std::string_view listName);

    // Shared with UserGamesSharing
    /// The board's text, after giving the message to its game or list. Says why when there is none.
    std::optional<std::string> GetJsonForKind(SaveChoice choice);
    void ReportNothingToSave(GameSaveKind kind);
    /// Asks before it replaces a file. The text is made only once the name has passed its checks.
    void WriteJsonToFolder(const std::string& folderPath, std::string_view name,
                           const std::function<std::optional<std::string>()>& makeText);
    /// A record must fit on the board, and outside the editor have its targets. Says so when it rejects one.
    bool RejectUnplayableOutsideEditor(const GameOrList& record);
    void HandOver(GameOrList record, const std::string& path);
    /// Selects what stands at the path when it is a file, and has the tree shown anew.
    void ShowChangeAt(const std::string& path);

private:
    void Report(std::string_view key, std::initializer_list<HexLocalization::Placeholder> placeholders = {});
    /// The trimmed name; nothing, after saying why, for one that `NameRefusal` refuses.
    std::optional<std::string> CheckName(std::string_view name, NameUse use);
    /// The path for a new file of that name; nothing, after saying why, when `FileNameRefusal` refuses the name.
    std::optional<std::string> CheckFilePath(const std::string& folderPath, std::string_view name);
    void ConfirmOverwrite(const std::string& path, std::function<void()> write);
    /// False, after saying why, when the change was refused.
    bool ChangeTree(const std::function<void(StringStore&)>& change);
    int ActiveListCount() const;
    SelectableKinds KindsAllowedBy(const std::function<bool(GameSaveKind)>& canSelect) const;
    void ApplyMsgToCurrentGame(const SaveChoice& choice);

    LibraryHost& host_;
    UserGamesView& view_;
    UserGamesRequest request_;
    std::string selectedFilePath_;
    GameSaveKind selectedSaveKind_ = GameSaveKind::TaskOnly;
};

}  // namespace vintaro
