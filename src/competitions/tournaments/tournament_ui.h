// The hub of the six tournament dialogs. The shell owns it; the dialogs reach each other through it. They follow the
// language and the screen size by themselves.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/routine.h"
#include "base/weak.h"

namespace vintaro {

class CompetitionHost;
class ManualCompetitionPresenter;
class PrizeImageLibraryPresenter;
class SceneObject;
class TournamentDetailPresenter;
class TournamentDialogBase;
class TournamentEditorPresenter;
class TournamentJoinPresenter;
class TournamentListPresenter;
class UserGamesQrOverlay;

class TournamentUi {
public:
    static constexpr int ListSortingOrder = 130;
    static constexpr int DetailSortingOrder = 140;
    static constexpr int EditorSortingOrder = 150;
    static constexpr int ManualSortingOrder = 160;
    static constexpr int LibrarySortingOrder = 170;
    static constexpr int JoinSortingOrder = 180;

    /// Builds nothing and does not call the host yet. The parent must cover the screen.
    TournamentUi(SceneObject& parent, CompetitionHost& host);
    ~TournamentUi();

    // For the shell.

    void OpenList();
    /// Does nothing unless the id is above 0.
    void OpenDetail(int tournamentId);
    /// Shows the invitation as soon as the server can be reached. Does nothing for a code without letters or digits.
    void OpenInvite(std::string_view inviteCode);
    bool AnyOpen() const;

    // For the dialogs, each of which is made on first use.

    TournamentListPresenter& List();
    TournamentDetailPresenter& Detail();
    TournamentEditorPresenter& Editor();
    ManualCompetitionPresenter& Manual();
    PrizeImageLibraryPresenter& Library();
    TournamentJoinPresenter& Join();

    SceneObject& Parent() const { return parent_; }
    void NotifyOpened(const TournamentDialogBase& dialog);
    void NotifyClosed(const TournamentDialogBase& dialog);
    /// After every successful change: reloads the mailbox, the awards and an open tournament list.
    Routine<> RefreshCompetitionsRoutine();
    /// Shows the invite link as a QR code; nothing for an empty code.
    void ShowInviteQr(std::string_view inviteCode);
    /// False when none was shown.
    bool HideInviteQr();

private:
    template <typename Dialog>
    Dialog& Ensure(std::unique_ptr<Dialog>& dialog);

    SceneObject& parent_;
    CompetitionHost& host_;
    std::vector<const TournamentDialogBase*> open_;
    Weak<UserGamesQrOverlay> qrOverlay_;
    std::unique_ptr<TournamentListPresenter> list_;
    std::unique_ptr<TournamentDetailPresenter> detail_;
    std::unique_ptr<TournamentEditorPresenter> editor_;
    std::unique_ptr<ManualCompetitionPresenter> manual_;
    std::unique_ptr<PrizeImageLibraryPresenter> library_;
    std::unique_ptr<TournamentJoinPresenter> join_;
};

}  // namespace vintaro
