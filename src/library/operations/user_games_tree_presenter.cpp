/*
 * Checks and carries out what the player asks of the stored games, and answers each request with a
 * message, a question or a refresh of the view. An operation on the tree tests its names and paths
 * first, then passes a callback to `ChangeTree`, and goes on only when that returns true.
 * `SaveToFolder` and `CreateListFromFolder` both end in `WriteJsonToFolder`, where the write may
 * wait behind a question and so run after the call has returned. Loading goes the other way: text
 * is parsed, checked against the board, cut to the chosen kind and given to a callback of the
 * request. `Open` sets that request, on which saving, loading and closing all depend.
 */
#include "library/operations/user_games_tree_presenter.h"

#include <stdexcept>

#include "base/files.h"
#include "base/text.h"
#include "board/rules/game_logic.h"
#include "exchange/game_record_io.h"
#include "library/lists/game_list_session_controller.h"
#include "library/lists/game_list_working_buffer.h"
#include "library/operations/library_storage.h"
#include "library/operations/string_store_ops.h"
#include "library/operations/user_games_transfer_planner.h"
#include "library/sharing/game_payload_file.h"

namespace vintaro {
namespace {

using LibraryStorage::TextAt;
using LibraryStorage::Tree;
using StringStoreOps::CombinePath;
using StringStoreOps::ParentPath;
using StringStoreOps::PROTECTED_ROOT;

// An empty folder path stands for the protected root, so a name given without a folder lands
// directly under the root.
std::string FolderOrTop(const std::string& path) {
    return path.empty() ? std::string(PROTECTED_ROOT) : path;
}

/// Abandons a change of the tree with a line for the player.
[[noreturn]] void Refuse(std::string_view key, std::initializer_list<HexLocalization::Placeholder> placeholders) {
    // Used inside callbacks given to `ChangeTree`: the throw leaves the callback at once, so no
    // later step of the same change runs.
    throw std::runtime_error(HexLocalization::Format(key, placeholders));
}

}  // namespace

void UserGamesTreePresenter::Open(UserGamesRequest request) {
    request_ = std::move(request);
    // Read from the member, because `request` has just been moved from.
    selectedSaveKind_ = request_.options.defaultKind;
    selectedFilePath_.clear();
    // Tested first, so that an ordinary opening makes no change to the tree.
    if (!StringStoreOps::IsFolder(Tree(), PROTECTED_ROOT)) ChangeTree(StringStoreOps::EnsureProtectedRoot);
}

void UserGamesTreePresenter::FireClosedCallback() {
    // The member is emptied before the call. A second call finds nothing to run, and a callback
    // that calls `Open` again keeps the new request's `onClosed`.
    if (const auto onClosed = std::exchange(request_.onClosed, nullptr)) onClosed();
}

void UserGamesTreePresenter::OnTreeNodeSelected(const NodeInfo& node) {
    // Choosing a folder leaves the last selected file in place.
    if (!node.IsFolder) selectedFilePath_ = node.FullPath;
    const SelectableKinds field = GetSaveKindUiStateForPlayfield().whole;
    const SelectableKinds file = GetSaveKindUiStateForStoredFile(selectedFilePath_).whole;
    // One remembered kind serves both saving and loading, so a kind stays selectable when either
    // side offers it. With only a solution on the board and only a state in the file, both are
    // allowed.
    const SelectableKinds either{field.solution || file.solution, field.state || file.state};
    selectedSaveKind_ = either.KeepOrReplace(selectedSaveKind_);
}

bool UserGamesTreePresenter::CanSave() const {
    // The request's own test decides when there is one; otherwise it is enough that something can
    // provide the text.
    return request_.canSaveCurrentField ? request_.canSaveCurrentField() : request_.jsonProvider != nullptr;
}

std::string UserGamesTreePresenter::DefaultGameName() {
    return GamePayloadFile::DefaultBaseName();
}

std::string UserGamesTreePresenter::PeekPlayfieldMessage() const {
    const GameLogic* logic = host_.BoardLogic();
    const std::string own = logic != nullptr ? logic->CurrentGame().msg.value_or("") : "";
    // A board without a message, or no board at all, falls back to the message that came with the
    // request.
    return own.empty() ? request_.initialMsg : own;
}

std::string UserGamesTreePresenter::PeekPlayfieldListMessage() const {
    // Running list play comes before the working list, the order in which `ApplyMsgToCurrentGame`
    // writes, so the form shows the list message that a save would replace.
    if (host_.ListPlay().IsActive()) return host_.ListPlay().ListMessageForDisplay();
    return host_.GameMode() == GameModeType::Dorivovada ? host_.WorkingList().List().msg.value_or("") : "";
}

std::string UserGamesTreePresenter::PeekStoredMessage(const std::string& path) {
    const ExchangeResult<GameOrList> record = GameRecordIo::TryDeserializeRecord(TextAt(path));
    // Text that cannot be parsed gives an empty message and no report, since this only fills a
    // form.
    return record ? std::visit([](const auto& content) { return content.msg.value_or(""); }, *record) : "";
}

SaveKindUiState UserGamesTreePresenter::GetSaveKindUiStateForPlayfield() const {
    const SaveGameOptions& options = request_.options;
    // Without a separate rule for the current game, it offers the same kinds as the whole. Both
    // switches depend on `ActiveListCount`, which is 0 when neither kind of list is in use.
    return {
        .whole = KindsAllowedBy(options.canSelect),
        .currentGame = KindsAllowedBy(options.canSelectCurrentGame ? options.canSelectCurrentGame : options.canSelect),
        .showCurrentGameOnly = GameSaveKindSupport::ShouldOfferCurrentGameOnly(ActiveListCount()),
        .defaultCurrentGameOnly = GameSaveKindSupport::ShouldDefaultCurrentGameOnly(ActiveListCount()),
    };
}

SaveKindUiState UserGamesTreePresenter::GetSaveKindUiStateForStoredFile(const std::string& path) {
    // Text that cannot be inspected counts as a default `StoredProgress`, not as an error.
    const StoredProgress progress = GameSaveKindSupport::TryInspectRaw(TextAt(path)).value_or(StoredProgress{});
    return {.whole = {.solution = progress.hasSolution, .state = progress.hasState}};
}

void UserGamesTreePresenter::CreateFolderAt(const std::string& parentPath, std::string_view name) {
    if (const std::optional<std::string> refusal = FolderNameRefusal(parentPath, name)) {
        return view_.ShowMessage(*refusal);
    }
    // The check above trims its own copy and returns only a refusal, so the name is trimmed again
    // here. An empty parent with " Easy " gives "Easy" under the root.
    const std::string path = CombinePath(FolderOrTop(parentPath), Trim(name));

    if (!ChangeTree([&](StringStore& store) { StringStoreOps::CreateFolder(store, path); })) return;
    Report("msg.created_folder", {{"path", path}});
    // Refreshes directly: `ShowChangeAt` would find a folder at the path and clear the selected
    // file.
    view_.RequestTreeRefresh();
}

void UserGamesTreePresenter::RenamePath(const std::string& path, std::string_view newName) {
    // The name is checked before the path, so a blank name is reported even when nothing is
    // selected.
    const auto name = CheckName(newName, NameUse::NewName);
    if (!name) return;
    if (path.empty()) return Report("msg.nothing_selected_rename");
    if (StringStoreOps::IsProtectedRoot(path)) {
        return Report("msg.protected_folder_no_rename", {{"folder", PROTECTED_ROOT}});
    }

    const bool renamed = ChangeTree([&](StringStore& store) {
        // A false result must become a throw, or the change would count as made and the success
        // message would follow.
        if (!StringStoreOps::Rename(store, path, *name)) {
            Refuse("msg.could_not_rename", {{"oldPath", path}, {"newName", *name}});
        }
    });
    if (!renamed) return;
    // The entry stays in its folder: "A/old" renamed to "new" is shown at "A/new".
    const std::string newPath = CombinePath(ParentPath(path), *name);
    Report("msg.renamed_to", {{"path", newPath}});
    ShowChangeAt(newPath);
}

void UserGamesTreePresenter::DeletePath(const std::string& path) {
    if (path.empty()) return Report("msg.nothing_selected");
    if (StringStoreOps::IsProtectedRoot(path)) {
        return Report("msg.protected_folder_no_delete", {{"folder", PROTECTED_ROOT}});
    }

    const bool deleted = ChangeTree([&](StringStore& store) {
        if (!StringStoreOps::Delete(store, path)) Refuse("msg.could_not_delete", {{"path", path}});
    });
    if (!deleted) return;
    Report("msg.deleted", {{"path", path}});
    // Nothing stands at the path any more, so this clears the selection as well as refreshing.
    ShowChangeAt(path);
}

void UserGamesTreePresenter::MovePathToFolder(const std::string& sourcePath, const std::string& destFolder) {
    // Unlike in creating and saving, an empty folder does not mean the root here; it means that no
    // target was chosen.
    if (sourcePath.empty() || destFolder.empty()) return Report("msg.select_file_move");
    if (StringStoreOps::IsProtectedRoot(sourcePath)) {
        return Report("msg.protected_folder_no_rename", {{"folder", PROTECTED_ROOT}});
    }

    const bool moved = ChangeTree([&](StringStore& store) {
        // Asked of the store passed to the callback, the same one that the move then changes.
        const bool isFolder = StringStoreOps::IsFolder(store, sourcePath);
        // The planner is asked first, and `Move` runs only if it agrees.
        if (!UserGamesTransferPlanner::IsValidStorageMove(sourcePath, destFolder, isFolder) ||
            !StringStoreOps::Move(store, sourcePath, destFolder)) {
            Refuse("msg.could_not_move", {{"source", sourcePath}, {"dest", destFolder}});
        }
    });
    if (!moved) return;
    // A move keeps the entry's own name: "A/x" moved to "B" ends at "B/x".
    const std::string newPath = CombinePath(destFolder, FileNameOf(sourcePath));
    Report("msg.moved_to", {{"path", newPath}});
    ShowChangeAt(newPath);
}

void UserGamesTreePresenter::SaveToFolder(const std::string& folderPath, std::string_view name,
                                          const SaveChoice& choice) {
    selectedSaveKind_ = choice.kind;
    // `choice` may be captured by reference because `WriteJsonToFolder` calls the maker before it
    // returns, never from the delayed write.
    WriteJsonToFolder(folderPath, name, [&] { return GetJsonForKind(choice); });
}

void UserGamesTreePresenter::LoadFromStorage(const std::string& filePath, GameSaveKind kind) {
    // Set before any check, so the file and kind stay selected when the load is refused.
    selectedFilePath_ = filePath;
    selectedSaveKind_ = kind;
    if (filePath.empty()) return Report("msg.pick_game_load");
    const std::string text = TextAt(filePath);
    if (text.empty()) return Report("msg.no_content");
    ExchangeResult<GameOrList> record = GameRecordIo::TryDeserializeRecord(text);
    if (!record) return Report("msg.cannot_parse_game", {{"detail", record.Error()}});
    if (RejectUnplayableOutsideEditor(*record)) return;

    // Applied to the parsed copy after the checks; the stored text keeps all it had.
    std::visit([kind](auto& content) { content.ApplyLoadSaveKind(kind); }, *record);
    HandOver(std::move(*record), filePath);
    view_.RequestTreeRefresh();
}

void UserGamesTreePresenter::UniteStoredLeaves(const std::string& sourcePath, const std::string& targetPath,
                                               std::string_view listName, std::string_view listMsg) {
    // The list is placed in the target's folder, whichever folder the source is in.
    const auto path = CheckFilePath(ParentPath(targetPath), listName);
    // An entry dropped on itself ends without a message, since there is nothing to unite.
    if (!path || sourcePath == targetPath) return;
    const ExchangeResult<GameOrList> source = GameRecordIo::TryDeserializeRecord(TextAt(sourcePath));
    const ExchangeResult<GameOrList> target = GameRecordIo::TryDeserializeRecord(TextAt(targetPath));
    if (!source || !target) return Report("gamelist.unite_failed");
    const ExchangeResult<GameList> united = GameListUnite::TryUnite(*source, *target, listMsg);
    if (!united) return view_.ShowMessage(united.Error());

    // Everything is captured by value, since the view may run this long after the parameters are
    // gone. The list's text is fixed now, before the player is asked.
    auto replaceBoth = [this, sourcePath, targetPath, path = *path, text = united->ToJson()] {
        // The save and both deletions form one change, so a refusal cannot leave the games lost or
        // stored twice.
        const bool stored = ChangeTree([&](StringStore& store) {
            store.Save(path, text);
            for (const std::string& part : {sourcePath, targetPath}) {
                // A part that has the list's own path was already replaced by the save. Uniting
                // "A/x" with "A/y" as "y" deletes only "A/x"; as "z" it deletes both.
                if (part != path) StringStoreOps::Delete(store, part);
            }
        });
        if (!stored) return;
        ShowChangeAt(path);
        Report("msg.imported", {{"path", path}});
    };
    // The target is to be replaced in any case, so taking over its name needs no question. Another
    // file of that name, even the source, does.
    if (*path == targetPath) return replaceBoth();
    ConfirmOverwrite(*path, std::move(replaceBoth));
}

void UserGamesTreePresenter::CreateListFromFolder(const std::string& folderPath, std::string_view listName) {
    const auto name = CheckName(listName, NameUse::File);
    if (!name) return;

    std::vector<Game> games;
    for (const NodeInfo& row : StringStoreOps::List(Tree(), FolderOrTop(folderPath))) {
        // An entry that does not parse as a single game is skipped without a message.
        ExchangeResult<Game> game = GameRecordIo::TryDeserialize(TextAt(row.FullPath));
        if (game) games.push_back(std::move(*game));
    }
    const std::optional<GameList> list = GameList::CreateFromGames(std::move(games), *name);
    if (!list) return Report("gamelist.folder_no_games");
    // Exactly `MaxGames` games still pass. Testing here means that nothing is written and no
    // question asked for a list that is too long.
    if (list->Count() > GameList::MaxGames) return Report("gamelist.too_many");
    WriteJsonToFolder(folderPath, *name, [&] { return list->ToJson(); });
}

std::optional<std::string> UserGamesTreePresenter::GetJsonForKind(SaveChoice choice) {
    selectedSaveKind_ = choice.kind;
    std::optional<std::string> text;
    if (request_.jsonProvider) {
        // A choice without a message is treated as one with an empty message. `choice` is taken by
        // value so that it can be changed here.
        choice.msg = GameMessage::Clamp(choice.msg.value_or(""));
        // Must come before the provider runs, so that a provider that reads the board or list
        // finds the new message. It also comes before any overwrite question, so the message stays
        // when the player declines.
        ApplyMsgToCurrentGame(choice);
        text = request_.jsonProvider(choice);
    }
    // A missing text and an empty one are both reported as nothing to save.
    if (text && !text->empty()) return text;
    ReportNothingToSave(choice.kind);
    return std::nullopt;
}

void UserGamesTreePresenter::ReportNothingToSave(GameSaveKind kind) {
    switch (kind) {
        case GameSaveKind::TaskOnly:
            return Report("msg.nothing_to_save_empty");
        case GameSaveKind::WithSolution:
            return Report("msg.no_solution_to_save");
        case GameSaveKind::WithState:
            return Report("msg.no_state_to_save");
    }
}

void UserGamesTreePresenter::WriteJsonToFolder(const std::string& folderPath, std::string_view name,
                                               const std::function<std::optional<std::string>()>& makeText) {
    const auto path = CheckFilePath(folderPath, name);
    if (!path) return;
    const auto text = makeText();
    // Ends silently, because the maker reports its own failure, as `GetJsonForKind` does.
    if (!text) return;

    // Path and text are copied into the callback, which may run after this method has returned.
    ConfirmOverwrite(*path, [this, path = *path, text = *text] {
        if (!ChangeTree([&](StringStore& store) { store.Save(path, text); })) return;
        ShowChangeAt(path);
        // Reached only once the file is stored; a refused or declined write does not call it.
        if (request_.onSaved) request_.onSaved(path);
    });
}

bool UserGamesTreePresenter::RejectUnplayableOutsideEditor(const GameOrList& record) {
    // In this mode a record may be opened without targets; in the others they are required.
    const TargetRule targets =
        host_.GameMode() == GameModeType::Dorivovada ? TargetRule::Optional : TargetRule::Required;
    const std::optional<RecordRefusal> refusal = FindRefusalToOpen(record, targets);
    if (refusal) view_.ShowMessage(RefusalText(*refusal));
    return refusal.has_value();
}

void UserGamesTreePresenter::HandOver(GameOrList record, const std::string& path) {
    // The record goes to the callback for its type. If the request has none for that type, the
    // record is dropped.
    if (auto* list = std::get_if<GameList>(&record)) {
        if (request_.onListLoaded) request_.onListLoaded(std::move(*list), path);
    } else if (request_.onLoaded) {
        request_.onLoaded(std::get<Game>(std::move(record)), path);
    }
}

void UserGamesTreePresenter::Report(std::string_view key,
                                    std::initializer_list<HexLocalization::Placeholder> placeholders) {
    view_.ShowMessage(HexLocalization::Format(key, placeholders));
}

std::optional<std::string> UserGamesTreePresenter::NameRefusal(std::string_view name, NameUse use) {
    const std::string trimmed = Trim(name);
    // Judged after trimming, so a name of spaces alone counts as empty.
    if (trimmed.empty()) {
        switch (use) {
            case NameUse::Folder:
                return HexLocalization::Get("msg.type_folder_name");
            case NameUse::NewName:
                return HexLocalization::Get("msg.type_new_name");
            case NameUse::File:
                break;
        }
        return HexLocalization::Get("msg.type_game_name");
    }
    // A slash would part the name into a folder path.
    if (Contains(trimmed, "/"))
        return HexLocalization::Get(use == NameUse::Folder ? "msg.folder_no_slash" : "msg.names_no_slash");
    return std::nullopt;
}

std::optional<std::string> UserGamesTreePresenter::FileNameRefusal(const std::string& folderPath,
                                                                   std::string_view name) {
    if (std::optional<std::string> refusal = NameRefusal(name, NameUse::File)) return refusal;
    const std::string trimmed = Trim(name);
    // Only a folder blocks the name. An existing file does not, as `ConfirmOverwrite` asks about
    // it later.
    if (!StringStoreOps::IsFolder(Tree(), CombinePath(FolderOrTop(folderPath), trimmed))) return std::nullopt;
    return HexLocalization::Format("msg.folder_name_exists", {{"name", trimmed}});
}

std::optional<std::string> UserGamesTreePresenter::FolderNameRefusal(const std::string& parentPath,
                                                                     std::string_view name) {
    if (std::optional<std::string> refusal = NameRefusal(name, NameUse::Folder)) return refusal;
    const std::string path = CombinePath(FolderOrTop(parentPath), Trim(name));
    // A file blocks the name as much as a folder does, since a new folder never replaces anything.
    if (!StringStoreOps::Exists(Tree(), path)) return std::nullopt;
    return HexLocalization::Format("msg.node_exists", {{"path", path}});
}

std::optional<std::string> UserGamesTreePresenter::CheckName(std::string_view name, NameUse use) {
    if (const std::optional<std::string> refusal = NameRefusal(name, use)) {
        view_.ShowMessage(*refusal);
        return std::nullopt;
    }
    return Trim(name);
}

std::optional<std::string> UserGamesTreePresenter::CheckFilePath(const std::string& folderPath, std::string_view name) {
    if (const std::optional<std::string> refusal = FileNameRefusal(folderPath, name)) {
        view_.ShowMessage(*refusal);
        return std::nullopt;
    }
    return CombinePath(FolderOrTop(folderPath), Trim(name));
}

void UserGamesTreePresenter::ConfirmOverwrite(const std::string& path, std::function<void()> write) {
    // With no file at the path the write runs at once, before this returns. Otherwise it is left
    // with the view, to run on a yes.
    if (!StringStoreOps::IsFile(Tree(), path)) return write();
    view_.RequestConfirm(TextKey("msg.confirm_overwrite", {{"name", FileNameOf(path)}, {"path", path}}),
                         std::move(write));
}

bool UserGamesTreePresenter::ChangeTree(const std::function<void(StringStore&)>& change) {
    // Every change that this class makes to the tree passes through here, so a refusal is always
    // shown and callers need only stop on false.
    const std::optional<std::string> refusal = LibraryStorage::Change(change);
    if (refusal) view_.ShowMessage(*refusal);
    return !refusal;
}

void UserGamesTreePresenter::ShowChangeAt(const std::string& path) {
    // Looks at the tree as it is now, so it must be called after the change. A folder, or a path
    // where nothing is left, clears the selection.
    selectedFilePath_ = StringStoreOps::IsFile(Tree(), path) ? path : "";
    view_.RequestTreeRefresh();
}

int UserGamesTreePresenter::ActiveListCount() const {
    if (host_.ListPlay().IsActive()) return host_.ListPlay().GamesTotal();
    return host_.GameMode() == GameModeType::Dorivovada ? host_.WorkingList().Count() : 0;
}

SelectableKinds UserGamesTreePresenter::KindsAllowedBy(const std::function<bool(GameSaveKind)>& canSelect) const {
    // The order is solution, then state. The bare task is not asked about, since `SelectableKinds`
    // is given no flag for it.
    if (canSelect) return {canSelect(GameSaveKind::WithSolution), canSelect(GameSaveKind::WithState)};
    const bool hasProvider = request_.jsonProvider != nullptr;
    return {hasProvider, hasProvider};
}

void UserGamesTreePresenter::ApplyMsgToCurrentGame(const SaveChoice& choice) {
    // One message has three possible homes: the list being played, the working list, or the game
    // on the board. `currentGameOnly` skips both lists, so their message stays untouched.
    if (!choice.currentGameOnly && host_.ListPlay().IsActive()) {
        host_.ListPlay().SetListMessage(choice.msg);
        host_.RefreshListStatus();
    } else if (!choice.currentGameOnly && host_.GameMode() == GameModeType::Dorivovada) {
        // Comes first, so that there is a started list to take the message.
        host_.WorkingList().EnsureStarted();
        host_.WorkingList().SetListMessage(choice.msg);
        host_.RefreshListStatus();
    } else if (GameLogic* logic = host_.BoardLogic()) {
        logic->CurrentGame().msg = choice.msg;
    }
}

}  // namespace vintaro
