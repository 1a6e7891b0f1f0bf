// What the library panel asks between a tap or a drop and the operation that it stands for.
#pragma once

#include <string>

#include "library/operations/user_games_sharing.h"
#include "library/operations/user_games_transfer_planner.h"
#include "library/panel/user_games_context_overlay.h"

namespace vintaro {

class UserGamesPrompts {
public:
    /// The box is added to `parent`.
    UserGamesPrompts(SceneObject& parent, UserGamesTreePresenter& presenter, UserGamesView& view)
        : presenter_(presenter), view_(view), overlay_(parent), sharing_(presenter, view) {}

    void ShowMenuFor(const NodeInfo& node);
    void HandleTransferOp(const UserGamesTransferSource& source, const UserGamesTransferTarget& target);
    void Hide() { overlay_.Hide(); }

private:
    void HandleContextItem(const NodeInfo& node, UserGamesContextMenuItem item);
    SaveFormContent FormForField() const;
    static SaveFormContent FormForStoredFile(const std::string& path);
    void BeginClipboardToFolder(const std::string& folderPath);
    void BeginClipboardToField();
    void BeginUniteIntoGameList(const std::string& sourcePath, const std::string& targetPath);

    UserGamesTreePresenter& presenter_;
    UserGamesView& view_;
    UserGamesContextOverlay overlay_;
    UserGamesSharing sharing_;
};

}  // namespace vintaro
