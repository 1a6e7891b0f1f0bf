// Makes a competition of a manual tournament from games and lists in its owner's library.
#pragma once

#include <string>

#include "competitions/tournaments/dialogs/tournament_dialog_base.h"
#include "competitions/tournaments/saved_game_selection.h"
#include "competitions/tournaments/tournament_records.h"

namespace vintaro {

class ManualCompetitionPresenter final : public TournamentDialogBase {
public:
    explicit ManualCompetitionPresenter(TournamentUi& ui);

    void Open(const TournamentApi::Tournament& tournament);

private:
    std::string Title() const override;
    void BuildBody(DialogBodyBuilder& body) override;
    void BuildFooter() override;

    /// Seven days.
    static constexpr int kFirstDurationIndex = 3;

    void AddFile(DialogBodyBuilder& body, const SavedItem& file);
    void Toggle(const std::string& path);
    Routine<> CreateRoutine();

    TournamentApi::Tournament tournament_;
    std::string title_;
    /// The one choice that is kept from one opening to the next.
    int durationIndex_ = kFirstDurationIndex;
    SavedGameSelection selection_;
};

}  // namespace vintaro
