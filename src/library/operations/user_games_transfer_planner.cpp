/*
 * Looks up what a drag means in a table of source and target kinds, then lets paths veto the moves
 * and unions that would change nothing or cannot be done. Pairs that the table lacks mean no
 * operation.
 */
#include "library/operations/user_games_transfer_planner.h"

#include <array>

#include "library/operations/string_store_ops.h"

namespace vintaro::UserGamesTransferPlanner {
namespace {

using Source = UserGamesTransferSourceKind;
using Target = UserGamesTransferTargetKind;
using Op = UserGamesTransferOp;

struct Transfer {
    Source source;
    Target target;
    Op op;
};

// Each pair of kinds may appear once, as the search stops at the first match. A folder can only be
// moved, not shared or loaded.
constexpr std::array kTransfers{
    Transfer{Source::FieldContent, Target::Folder, Op::SaveFieldToFolder},
    Transfer{Source::FieldContent, Target::SharingClipboard, Op::ShareField},
    Transfer{Source::FieldContent, Target::QrCode, Op::GenerateQrFromField},
    Transfer{Source::SharingClipboard, Target::Folder, Op::PasteClipboardToFolder},
    Transfer{Source::SharingClipboard, Target::FieldContent, Op::PasteClipboardToField},
    Transfer{Source::StorageFile, Target::Folder, Op::MoveStoredItem},
    Transfer{Source::StorageFile, Target::SharingClipboard, Op::ShareStoredFile},
    Transfer{Source::StorageFile, Target::FieldContent, Op::LoadStoredFile},
    Transfer{Source::StorageFile, Target::StorageFile, Op::UniteIntoGameList},
    Transfer{Source::StorageFile, Target::QrCode, Op::GenerateQrFromStoredFile},
    Transfer{Source::StorageFolder, Target::Folder, Op::MoveStoredItem},
};

}  // namespace

Op Plan(Source source, Target target) {
    for (const Transfer& transfer : kTransfers) {
        if (transfer.source == source && transfer.target == target) return transfer.op;
    }
    return Op::None;
}

bool IsValidStorageMove(std::string_view srcPath, std::string_view destFolderPath, bool sourceIsFolder) {
    // An empty destination is refused, so nothing can be moved to the top level by dragging.
    if (srcPath.empty() || destFolderPath.empty() || srcPath == destFolderPath) return false;
    if (StringStoreOps::ParentPath(srcPath) == destFolderPath) return false;
    // The added slash keeps siblings apart: "a/b" may not go into "a/b/c", but may go into "a/bc".
    return !sourceIsFolder || !destFolderPath.starts_with(std::string(srcPath) + "/");
}

bool Accepts(const UserGamesTransferSource& source, const UserGamesTransferTarget& target) {
    switch (Plan(source.kind, target.kind)) {
        case Op::None:
            return false;
        case Op::MoveStoredItem:
            return IsValidStorageMove(source.path, target.path, source.kind == Source::StorageFolder);
        case Op::UniteIntoGameList:
            // A file dropped on itself gives no list.
            return source.path != target.path;
        default:
            return true;
    }
}

}  // namespace vintaro::UserGamesTransferPlanner
