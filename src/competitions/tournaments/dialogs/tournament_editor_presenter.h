// Creates a tournament, or changes one that the player owns. It shows a TournamentForm.
#pragma once

#include <string>

#include "competitions/tournaments/dialogs/tournament_dialog_base.h"
#include "competitions/tournaments/tournament_form.h"
#include "competitions/tournaments/tournament_records.h"
#include "settings/screens/number_set_configurator_presenter.h"

namespace vintaro {

// Owns the form for as long as it lives and replaces its content at each opening. Both ways to
// open go through OpenWith.
class TournamentEditorPresenter final : public TournamentDialogBase {
public:
    explicit TournamentEditorPresenter(TournamentUi& ui);

    /// For a new tournament.
    void Open();
    void Open(const TournamentApi::Tournament& tournament);

private:
    std::string Title() const override;
    std::vector<std::string_view> Problems() const override;
    void BuildBody(DialogBodyBuilder& body) override;
    void BuildFooter() override;

    void OpenWith(TournamentForm form);
    void BuildVisibility(DialogBodyBuilder& body);
    void BuildPrize(DialogBodyBuilder& body);
    void BuildMode(DialogBodyBuilder& body);
    void BuildPeriodAndKind(DialogBodyBuilder& body);
    void BuildNumbers(DialogBodyBuilder& body);
    void BuildTasks(DialogBodyBuilder& body);
    void BuildLimits(DialogBodyBuilder& body);

    void PickPrize();
    void PickNumberSet();
    // Updates the tournament if the form has an edited id, and creates one otherwise.
    Routine<> SaveRoutine();

    // Controls and callbacks hold references into it, so it is assigned to but never moved
    // elsewhere.
    TournamentForm form_;
    // Its callback writes into the form, so it is hidden whenever a form is replaced.
    NumberSetConfiguratorPresenter numberSetConfigurator_;
};

}  // namespace vintaro
