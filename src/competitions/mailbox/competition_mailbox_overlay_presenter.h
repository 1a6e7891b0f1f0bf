// The mailbox: lists the competitions that are open to the player, and starts the one that is tapped. It follows the
// mailbox service and the screen size by itself.
#pragma once

#include <vector>

#include "base/routine.h"
#include "base/weak.h"
#include "competitions/competition_api.h"
#include "competitions/list_page.h"

namespace vintaro {

class CompetitionHost;
class CompetitionSessionController;
class OverlayFrame;
class SceneObject;
class Tooltip;

class CompetitionMailboxOverlayPresenter : public Trackable {
public:
    static constexpr int kSortingOrder = 110;

    /// Builds "CompetitionMailboxRoot", hidden, below a parent that covers the screen. Does not call the host yet.
    CompetitionMailboxOverlayPresenter(SceneObject& parent, CompetitionHost& host,
                                       CompetitionSessionController& competitionController);

    bool IsVisible() const;
    void Show();
    void Hide();

private:
    void RebuildList();
    void CreateCompetitionRow(const CompetitionApi::ActiveCompetition& item);
    /// Rewrites each row's time left whenever it reads otherwise, for as long as the rows stand, and has the list
    /// asked for again once a competition's time has run out meanwhile.
    Routine<> FollowCountdownsRoutine(std::vector<CompetitionApi::ActiveCompetition> items);
    void CreateGearButton(SceneObject& row, int tournamentId);
    void StartCompetition(int competitionId);

    CompetitionHost& host_;
    CompetitionSessionController& competitionController_;
    OverlayFrame& frame_;
    ListPage page_;
    Tooltip& tooltip_;
    RoutineHandle countdowns_;
    RoutineHost routines_;
};

}  // namespace vintaro
