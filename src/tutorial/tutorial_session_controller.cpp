/*
 * Takes a tutorial from loading to handing the screen back. StartTutorialRoutine loads the program
 * and either starts it through BeginWithProgram or shows a notice. TickRun then drives the
 * machine, while swipes and edge buttons both end in NextChapter and PreviousChapter. When the
 * machine reports Finished, Finish marks the tutorial completed and calls Stop, which also serves
 * to break off a run. Tickets tell a late load that it has been overtaken.
 */
#include "tutorial/tutorial_session_controller.h"

#include "base/log.h"
#include "scene/scene_object.h"
#include "settings/user_conf.h"
#include "tutorial/screen/tutorial_edge_nav_controller.h"
#include "tutorial/screen/tutorial_text_bar_controller.h"
#include "tutorial/screen/unavailable_notice.h"
#include "tutorial/script/tutorial_command_machine.h"
#include "tutorial/tutorial_client.h"
#include "tutorial/tutorial_host.h"
#include "tutorial/tutorial_play_field_adapter.h"
#include "tutorial/tutorial_service.h"
#include "tutorial/tutorial_swipe_detector.h"

namespace vintaro {

/// What exists only while a program runs. The bars and buttons belong to the canvas and serve the next run too.
struct TutorialSessionController::Run {
    explicit Run(TutorialHost& host)
        : textBar(TutorialTextBarController::EnsureOn(host.MenuCanvas(), kTutorialTopBar)),
          bottomTextBar(TutorialTextBarController::EnsureOn(host.MenuCanvas(), kTutorialBottomBar)),
          edgeNav(TutorialEdgeNavController::EnsureOn(host.MenuCanvas())),
          adapter(host, textBar, bottomTextBar) {}

    TutorialTextBarController& textBar;
    TutorialTextBarController& bottomTextBar;
    TutorialEdgeNavController& edgeNav;
    TutorialPlayFieldAdapter adapter;
    // Members are built in the order declared: the adapter needs the bars above it, and the
    // machine needs the adapter. Destruction runs backwards, so the subscriptions go first.
    TutorialCommandMachine machine{adapter};
    TutorialSwipeDetector swipeDetector;
    Trackable subscriptions;
};

Routine<> TutorialSessionController::StartTutorialRoutine(std::string name) {
    if (run_) Stop();
    // Drawn after Stop, which renews the ticket as well and would make an earlier one stale.
    const Ticket ticket = runs_.Renew();
    // Set before the load, so the rules are already frozen while it is under way.
    active_ = true;
    if (notice_) notice_->SetActive(false);

    TutorialLoadResult result =
        co_await TutorialClient::Load(std::move(name), UserConf::Instance().MyGameSettings.LanguageCode);
    // Stop or another start may have come during the load. The late result is then dropped without
    // touching the state of the newer run.
    if (!ticket.IsCurrent()) co_return;
    if (result.Program) {
        BeginWithProgram(std::move(*result.Program));
        co_return;
    }

    if (!result.ErrorDetail.empty()) Log::Error("Tutorial load failed: {}", result.ErrorDetail);
    ShowNotice();
    co_await WaitUntil([&] { return !active_ || !ticket.IsCurrent(); });
}

void TutorialSessionController::Stop() {
    // Done even when no program runs, so that a load still under way is abandoned.
    runs_.Renew();
    // The member is emptied before the machine stops, so a call that comes back in meanwhile finds
    // no run. The local copy keeps the Run alive until the block ends.
    if (const auto run = std::exchange(run_, nullptr)) {
        // With its listeners gone, stopping the machine cannot lead to Finish and mark the
        // tutorial completed.
        run->machine.Finished.Clear();
        run->machine.Stop();
        host_.SetFocusLensVisible(true);
        run->edgeNav.Hide();
        run->textBar.Hide();
        run->bottomTextBar.Hide();
    }
    host_.EndTutorialMusic({});
    if (notice_) notice_->SetActive(false);
    // Still frozen, so that the rules do not judge what the program left on the board.
    host_.RefreshPlayFieldFromSettings();
    host_.SetPlayFieldUserGesturesAllowed(true);
    active_ = false;
    host_.SetBarsHidden(false);
}

void TutorialSessionController::TickRun(float deltaSeconds) {
    const auto run = run_;
    if (!run) return;
    run->machine.Tick(deltaSeconds);
    RefreshEdgeButtons();
    // The tick may have ended the run or put another in its place; the swipe is followed only if
    // this run is still the current one.
    if (run == run_) FollowSwipe(*run);
}

void TutorialSessionController::NextChapter() {
    if (const auto run = run_) run->machine.NextBlock();
    RefreshEdgeButtons();
}

void TutorialSessionController::PreviousChapter() {
    if (const auto run = run_) run->machine.PreviousBlock();
    RefreshEdgeButtons();
}

void TutorialSessionController::NotifyCellCommitted(CellIndex cell, const std::string& text) {
    if (const auto run = run_) run->machine.OnCellTextCommitted(cell, text);
}

bool TutorialSessionController::AllowsEditingCell(CellIndex cell) const {
    return !run_ || run_->machine.AllowsEditingCell(cell);
}

std::optional<CellIndex> TutorialSessionController::TryGetRecValTarget() const {
    return run_ ? run_->machine.TryGetRecValTarget() : std::nullopt;
}

void TutorialSessionController::BeginWithProgram(TutorialProgram program) {
    const auto run = run_ = std::make_shared<Run>(host_);
    run->machine.Finished.Listen([this] { Finish(); });
    run->edgeNav.SetHoverEnabled(false);
    // The buttons outlive the run, so the listeners are tied to its subscriptions. Left over from
    // earlier runs, they would turn several chapters at one click.
    run->edgeNav.backClicked.Listen(run->subscriptions, [this] { PreviousChapter(); });
    run->edgeNav.forwardClicked.Listen(run->subscriptions, [this] { NextChapter(); });

    host_.SetBarsHidden(true);
    host_.SetPlayFieldUserGesturesAllowed(false);
    host_.RefreshPlayFieldFromSettings();
    // Comes after the listeners and the screen are set up, since the program may already act, or
    // even finish, inside this call.
    run->machine.Start(std::move(program));
    RefreshEdgeButtons();
}

void TutorialSessionController::Finish() {
    TutorialService::MarkCompleted();
    // Comes before the host is told, so that it finds the screen restored and IsActive false.
    Stop();
    host_.OnTutorialFinished();
}

void TutorialSessionController::FollowSwipe(Run& run) {
    const SwipePointer pointer = host_.Pointer();
    // Another gesture takes precedence over a press or release in the same frame and drops a swipe
    // already begun.
    if (pointer.isOtherGesture) {
        run.swipeDetector.Cancel();
    } else if (pointer.wentDown) {
        run.swipeDetector.Begin(pointer.position);
    } else if (pointer.wentUp) {
        const TutorialSwipeDirection direction = run.swipeDetector.End(pointer.position);
        if (direction == TutorialSwipeDirection::Left) NextChapter();
        if (direction == TutorialSwipeDirection::Right) PreviousChapter();
    }
}

void TutorialSessionController::RefreshEdgeButtons() {
    if (run_) run_->edgeNav.SetPersistentVisible(run_->machine.State() == TutorialMachineState::WaitingForBlockNav);
}

void TutorialSessionController::ShowNotice() {
    // The notice is kept for reuse and built again only if the weak reference has gone empty.
    // Dismissing it clears active_, which also ends the wait in StartTutorialRoutine.
    if (!notice_) {
        notice_ = BuildUnavailableNotice(host_.MenuCanvas(), [this] {
            notice_->SetActive(false);
            active_ = false;
        });
    }
    notice_->SetActive(true);
}

}  // namespace vintaro
