// Turns what a link asks for into a game on the board or an open invite: when start-up hands over, and at once for
// links that arrive later. A link that needs the server is tried again, with a growing pause, until the server has
// answered or refused it.
#pragma once

#include <string>

#include "base/routine.h"
#include "base/weak.h"
#include "server/halden_connectivity_service.h"
#include "server/retry_pause.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class ConfirmDialog;
class DispatcherScript;
class GameDeepLinkLoader;
class StartupOverlay;

class LaunchLinkController : public Trackable {
public:
    /// Captures the link that the game was started with.
    LaunchLinkController(DispatcherScript& dispatcher, StartupOverlay& overlay);

    /// A game, a list, the id of either, or an invite.
    bool HasPendingLaunchLink() const;

    /// Asks the server what a short link stands for, and leaves that pending.
    Routine<> ResolveShortLaunchLinkBeforePlay();
    /// Opens what is pending; when the player has turned to another game since the link came, only its invite. From
    /// its end on, links are applied as they arrive.
    Routine<> HandOffRoutine(bool gameChosenSince);

private:
    void OnDeepLinkActivated(const std::string& url);
    void RecaptureApplicationUrl();
    Routine<> ApplyDeepLinkWhileRunningRoutine();

    Routine<> ConsumePendingSharedGameRoutine();
    Routine<> ConsumePendingInviteRoutine();
    // One attempt each, which ends with a pause when the server gave no answer or one to try later.
    Routine<> ResolveUrlShortIntoPendingRoutine();
    Routine<> ConsumeHostedGameListRoutine();
    /// Over the play screen, which may only come up later.
    /// Why the game of a link did not open.
    void Tell(Caption text);

    /// `what` names the waiting link in the log.
    Routine<> RequireServer(std::string what);
    Routine<> PauseBeforeSharedLinkRetry();

    DispatcherScript& dispatcher_;
    StartupOverlay& overlay_;
    GameDeepLinkLoader& loader_;
    /// Made when it is first needed.
    ConfirmDialog* notice_ = nullptr;
    bool handoffComplete_ = false;
    /// Games with a content of their own that the player asked for, from the library or a competition.
    int gamesChosen_ = 0;
    /// Between the tries of a shared link; from the first answer on, the next link begins again from the first pause.
    RetryPause linkPause_{1, HaldenConnectivityService::PollIntervalSeconds};
    RoutineHost routines_;
};

}  // namespace vintaro
