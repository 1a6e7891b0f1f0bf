// One tutorial run: loads a program, plays it on the play screen and hands the screen back. While a run is active the
// rules engine is frozen and the player can edit only the cell that the program asks for.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/ticket.h"
#include "board/grid/cell_index.h"
#include "scene/component.h"

namespace vintaro {

class TutorialHost;
struct TutorialProgram;

/// There is one, reused for every run.
class TutorialSessionController final : public Component {
public:
    TutorialSessionController(SceneObject& object, TutorialHost& host) : Component(object), host_(host) {}

    /// From the start of loading until the run is stopped or the notice of a failed load is dismissed.
    bool IsActive() const { return active_; }

    /// Ends once the program has started, or the notice has been dismissed. An empty name means "START".
    Routine<> StartTutorialRoutine(std::string name);
    /// Restores the play screen, without marking the tutorial completed.
    void Stop();

    /// Once a frame, after the play input.
    void TickRun(float deltaSeconds);
    void NextChapter();
    void PreviousChapter();

    void NotifyCellCommitted(CellIndex cell, const std::string& text);
    /// True for every cell while no program runs.
    bool AllowsEditingCell(CellIndex cell) const;
    /// The cell for which an answer is awaited.
    std::optional<CellIndex> TryGetRecValTarget() const;

private:
    struct Run;

    void BeginWithProgram(TutorialProgram program);
    void Finish();
    void FollowSwipe(Run& run);
    void RefreshEdgeButtons();
    void ShowNotice();

    TutorialHost& host_;
    bool active_ = false;
    TicketSource runs_;
    /// Every call into the machine holds a copy, since the run can end inside that call.
    std::shared_ptr<Run> run_;
    Weak<SceneObject> notice_;
};

namespace TutorialGameLogicFreeze {

inline bool ShouldFreeze(const TutorialSessionController* session) {
    return session != nullptr && session->IsActive();
}

}  // namespace TutorialGameLogicFreeze

}  // namespace vintaro
