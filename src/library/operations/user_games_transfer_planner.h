// What dragging one thing of the library panel onto another means.
#pragma once

#include <string>
#include <string_view>

namespace vintaro {

enum class UserGamesTransferSourceKind { None, FieldContent, SharingClipboard, StorageFile, StorageFolder };
enum class UserGamesTransferTargetKind { None, Folder, SharingClipboard, FieldContent, StorageFile, QrCode };

enum class UserGamesTransferOp {
    None,
    SaveFieldToFolder,
    ShareField,
    ShareStoredFile,
    LoadStoredFile,
    PasteClipboardToFolder,
    PasteClipboardToField,
    MoveStoredItem,
    UniteIntoGameList,
    GenerateQrFromStoredFile,
    GenerateQrFromField,
};

// Only rows of the tree have a path.
struct UserGamesTransferSource {
    UserGamesTransferSourceKind kind = UserGamesTransferSourceKind::None;
    std::string path;
};

struct UserGamesTransferTarget {
    UserGamesTransferTargetKind kind = UserGamesTransferTargetKind::None;
    std::string path;
};

namespace UserGamesTransferPlanner {

UserGamesTransferOp Plan(UserGamesTransferSourceKind source, UserGamesTransferTargetKind target);

/// False when the item is already there, and for a folder into itself or anything below it.
bool IsValidStorageMove(std::string_view srcPath, std::string_view destFolderPath, bool sourceIsFolder);

/// Whether dropping there would do anything.
bool Accepts(const UserGamesTransferSource& source, const UserGamesTransferTarget& target);

}  // namespace UserGamesTransferPlanner
}  // namespace vintaro
