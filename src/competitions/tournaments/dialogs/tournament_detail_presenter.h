// Shows one tournament and its history, with what the player can do about it. Its owner also manages it and its members
// here.
#pragma once

#include <string>

#include "base/weak.h"
#include "competitions/tournaments/dialogs/tournament_dialog_base.h"
#include "competitions/tournaments/tournament_records.h"
#include "server/api_result.h"

namespace vintaro {

class ConfirmDialog;

class TournamentDetailPresenter final : public TournamentDialogBase {
public:
    explicit TournamentDetailPresenter(TournamentUi& ui);

    /// Does nothing unless the id is above 0.
    void Open(int tournamentId);
    /// Does nothing while the dialog is closed.
    void Reload();

private:
    std::string Title() const override;
    void BuildBody(DialogBodyBuilder& body) override;
    void BuildFooter() override;

    void BuildDescription(DialogBodyBuilder& body);
    void BuildPlayerActions(DialogBodyBuilder& body);
    void BuildOwnerSection(DialogBodyBuilder& body);
    void BuildInvite(DialogBodyBuilder& body);
    void BuildHistory(DialogBodyBuilder& body);
    void BuildMembers(DialogBodyBuilder& body);

    /// Only while one is loaded.
    const TournamentApi::Tournament& Shown() const { return detail_.tournament.value(); }
    void CopyInviteLink();
    void SetActive(bool active);
    void Change(Routine<ApiResult> request) { Run(ChangeRoutine(std::move(request))); }
    Routine<> ChangeRoutine(Routine<ApiResult> request);
    Routine<> LoadRoutine();

    /// Made when first needed.
    Weak<ConfirmDialog> question_;
    int tournamentId_ = 0;
    bool loading_ = false;
    /// Without a tournament until one has been loaded, and after a failed load.
    TournamentApi::Detail detail_;
    /// Only the latest load counts: an earlier one may be of another tournament.
    TicketSource loads_;
};

}  // namespace vintaro
