// Lists the tournaments that the server offers to the player, and leads to the other tournament dialogs.
#pragma once

#include <string>
#include <vector>

#include "competitions/tournaments/dialogs/tournament_dialog_base.h"
#include "competitions/tournaments/tournament_records.h"

namespace vintaro {

class TournamentListPresenter final : public TournamentDialogBase {
public:
    explicit TournamentListPresenter(TournamentUi& ui);

    void Open();
    /// Does nothing while the dialog is closed.
    void Reload();

private:
    std::string Title() const override;
    void BuildBody(DialogBodyBuilder& body) override;
    void BuildFooter() override;

    void AddFilter(DialogBodyBuilder& body);
    void AddTournament(DialogBodyBuilder& body, const TournamentApi::Tournament& tournament);
    void OnNewTournament();
    Routine<> LoadRoutine();
    Routine<> SubscriptionRoutine(int tournamentId, bool subscribe);

    size_t filterIndex_ = 0;
    bool loading_ = false;
    std::vector<TournamentApi::Tournament> items_;
    /// Of overlapping loads only the latest counts: an earlier one may have had another filter.
    TicketSource loads_;
};

}  // namespace vintaro
