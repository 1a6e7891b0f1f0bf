// The library screen: the tree of saved games, the three drop zones and a message line. It turns taps and drops into
// questions, and hands the answers to the library operations.
//
//     panel = &shell.AddChild("UserGamesTreePanel", Active::No).Add<UserGamesTreePanelController>(host);
#pragma once

#include <functional>
#include <string>

#include "library/library_host.h"
#include "library/operations/user_games_request.h"
#include "scene/component.h"

namespace vintaro {

class UserGamesTreePanelController final : public Component {
public:
    static constexpr int kSortOrder = 200;

    /// Builds the panel, hidden, on an object whose parent covers the screen.
    UserGamesTreePanelController(SceneObject& object, LibraryHost& host);
    ~UserGamesTreePanelController() override;

    void Open(UserGamesRequest request);
    void ClosePanel();
    bool IsPanelOpen() const;
    /// Hides it without the closed callback.
    void ForceHideForQuit();

    /// A yes/no question. While the panel is closed, only the question shows.
    void RequestConfirm(const std::string& message, std::function<void()> onYes);

    /// Also closes an open question.
    void RefreshLocalizedUi();
    /// After a sync. A drag in progress is left alone.
    void RefreshTreeIfOpen();
};

}  // namespace vintaro
