// The library screen: the tree of saved games, the three drop zones and a message line. Taps and drops go to its
// prompts, and from there to the library operations, which report back here.
//
//     panel = &shell.AddChild("UserGamesTreePanel", Active::No).Add<UserGamesTreePanelController>(host);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "library/library_host.h"
#include "library/operations/user_games_request.h"
#include "library/operations/user_games_view.h"
#include "scene/component.h"

namespace vintaro {

class ConfirmDialog;
class Opacity;
class OverlayFrame;
class StatusLine;
class UserGamesDragHost;
class UserGamesPrompts;
class UserGamesQrOverlay;
class UserGamesTreeListView;
class UserGamesTreePresenter;
struct UserGamesTransferSource;

class UserGamesTreePanelController final : public Component, private UserGamesView {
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
    void RequestConfirm(Caption message, std::function<void()> onYes) override;

    /// After a sync. A drag in progress is left alone, and so is an open question or form, with what was typed.
    void RefreshTreeIfOpen();
    /// Drops the open question or form without an answer, for when another library has replaced the one whose paths
    /// they name. Their words follow the language by themselves, so nothing else closes them.
    void HideQuestions();

private:
    void ShowMessage(const std::string& text) override;
    void RequestTreeRefresh() override;
    void ShowQrOverlay(Bitmap picture, const std::string& url) override;
    bool IsOpen() const override { return IsPanelOpen(); }

    void BuildTreeList(SceneObject& content);
    void BuildZones(SceneObject& content);
    void OnRowTapped(const UserGamesTransferSource& row);

    LibraryHost& host_;
    std::unique_ptr<UserGamesTreePresenter> presenter_;
    OverlayFrame& page_;
    UserGamesDragHost& dragHost_;
    std::unique_ptr<UserGamesPrompts> prompts_;
    ConfirmDialog& confirm_;
    UserGamesQrOverlay& qrOverlay_;
    UserGamesTreeListView* treeListView_ = nullptr;
    Opacity* fieldZoneOpacity_ = nullptr;
    StatusLine* messageLine_ = nullptr;
};

}  // namespace vintaro
