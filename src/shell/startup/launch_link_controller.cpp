#include "shell/startup/launch_link_controller.h"

#include <optional>
#include <utility>

#include "base/log.h"
#include "exchange/launch_link.h"
#include "library/game_deep_link_loader.h"
#include "platform/device.h"
#include "server/game_list_api.h"
#include "server/halden_connectivity_service.h"
#include "server/url_shorts_api.h"
#include "shell/dispatcher_script.h"
#include "shell/startup/startup_overlay.h"
#include "tutorial/tutorial_session_controller.h"
#include "ui/overlays/confirm_dialog.h"

namespace vintaro {

namespace {

std::string DetailOf(const ApiResult& result) {
    if (std::string detail = result.DetailText(); !detail.empty()) return detail;
    switch (result.Kind()) {
        case AnswerKind::NoAnswer:
            return "no connection";
        case AnswerKind::TryLater:
            return "status " + std::to_string(result.StatusCode);
        default:
            return "unknown";
    }
}

}  // namespace

LaunchLinkController::LaunchLinkController(DispatcherScript& dispatcher, StartupOverlay& overlay)
    : dispatcher_(dispatcher), overlay_(overlay), loader_(GameDeepLinkLoader::Instance()) {
    Device::Events().linkOpened.Listen(*this, [this](const std::string& url) { OnDeepLinkActivated(url); });
    dispatcher_.Events().GameRequested.Listen(*this, [this](GameModeType) {
        if (dispatcher_.PendingNewGame() && dispatcher_.PendingNewGame()->presetGame) ++gamesChosen_;
    });
    RecaptureApplicationUrl();
}

bool LaunchLinkController::HasPendingLaunchLink() const {
    return loader_.HasPendingSharedLink() || loader_.HasPendingInviteCode();
}

Routine<> LaunchLinkController::ResolveShortLaunchLinkBeforePlay() {
    RecaptureApplicationUrl();
    while (loader_.HasPendingShortId()) {
        co_await RequireServer("launch link");
        co_await ResolveUrlShortIntoPendingRoutine();
    }
}

Routine<> LaunchLinkController::HandOffRoutine(bool gameChosenSince) {
    RecaptureApplicationUrl();
    if (gameChosenSince && loader_.HasPendingSharedLink()) {
        Log::Info("Launch link: the player has turned to another game since it came; its game is not opened.");
        loader_.DropPendingSharedLink();
    }
    // Another link may arrive while the invite waits for the server.
    while (HasPendingLaunchLink()) {
        co_await ConsumePendingSharedGameRoutine();
        co_await ConsumePendingInviteRoutine();
    }
    loader_.RetireApplicationUrl();
    handoffComplete_ = true;
}

void LaunchLinkController::OnDeepLinkActivated(const std::string& url) {
    Log::Info("Deep link activated: {}", LaunchLink::LoggedPart(url));
    if (!loader_.TryCaptureFromUrl(url)) return;
    // The link that the game was started with must not come back and replace this newer one.
    loader_.RetireApplicationUrl();
    if (handoffComplete_) routines_.Start(ApplyDeepLinkWhileRunningRoutine());
}

// A device may learn the address of its start only some time after the start. Once it has been captured, what it
// asks for stays pending until it is used, and is never captured again: a short link that the server refused would be
// fetched once more, and a game that the player has turned away from would come back.
void LaunchLinkController::RecaptureApplicationUrl() {
    if (!loader_.HasPendingSharedLink() && loader_.TryCaptureFromApplicationUrl()) loader_.RetireApplicationUrl();
}

// A lesson is not broken off for a link, but its game opens once the lesson has ended, also by a new game from the
// menu: the player saw nothing of it meanwhile. As after the first lesson, it gives way to a competition or a game
// that the player chose since.
Routine<> LaunchLinkController::ApplyDeepLinkWhileRunningRoutine() {
    if (dispatcher_.TutorialSession().IsActive()) {
        co_await ConsumePendingInviteRoutine();
        const int chosenBefore = gamesChosen_;
        co_await WaitUntil([this] { return !dispatcher_.TutorialSession().IsActive(); });
        if (loader_.HasPendingSharedLink() && (dispatcher_.IsBoardClaimed() || gamesChosen_ != chosenBefore)) {
            Log::Info("Launch link: the player has turned to another game since it came; its game is not opened.");
            loader_.DropPendingSharedLink();
        }
    }
    if (loader_.HasPendingSharedLink()) {
        dispatcher_.ShowScreen(Screen::Play);
        co_await ConsumePendingSharedGameRoutine();
    }
    co_await ConsumePendingInviteRoutine();
}

Routine<> LaunchLinkController::ConsumePendingSharedGameRoutine() {
    while (loader_.HasPendingShortId() || loader_.HasPendingHostedListId()) {
        co_await RequireServer("launch link");
        if (loader_.HasPendingShortId()) {
            co_await ResolveUrlShortIntoPendingRoutine();
        } else {
            co_await ConsumeHostedGameListRoutine();
        }
    }
    if (loader_.TryConsumeOffBoardRecord()) {
        Tell(RefusalText(RecordRefusal::OffBoard));
    } else if (!loader_.TryConsumePendingList(dispatcher_.Library())) {
        loader_.TryConsumePendingGame(dispatcher_.Library());
    }
}

Routine<> LaunchLinkController::ConsumePendingInviteRoutine() {
    if (!loader_.HasPendingInviteCode()) co_return;
    co_await RequireServer("tournament invite");
    if (const auto code = loader_.TryConsumePendingInviteCode()) {
        dispatcher_.Competitions().JoinTournamentByCode(*code);
    }
}

Routine<> LaunchLinkController::ResolveUrlShortIntoPendingRoutine() {
    const std::optional<std::string> shortId = loader_.PendingShortId();
    if (!shortId) co_return;
    const auto answer = co_await UrlShortsApi::Get(*shortId);
    if (loader_.PendingShortId() != shortId) co_return;

    if (answer.ShouldRetry()) {
        Log::Warning("URL short fetch waiting for Halden: {}", DetailOf(answer.result));
        co_await PauseBeforeSharedLinkRetry();
        co_return;
    }
    linkPause_.Reset();
    loader_.ConsumePendingShortId();
    if (!answer.record) {
        Log::Warning("URL short fetch failed: {}", DetailOf(answer.result));
        Tell(TextKey("clipboard.no_sevrin"));
    } else if (!loader_.TryApplyResolvedTarget(answer.record->target)) {
        Log::Warning("URL short target could not be applied: {}", answer.record->target);
        Tell(TextKey("clipboard.no_sevrin"));
    }
}

Routine<> LaunchLinkController::ConsumeHostedGameListRoutine() {
    const std::optional<std::string> listId = loader_.PendingHostedListId();
    if (!listId) co_return;
    auto answer = co_await GameListApi::Get(*listId);
    if (loader_.PendingHostedListId() != listId) co_return;

    if (answer.ShouldRetry()) {
        Log::Warning("Hosted game list fetch waiting for Halden: {}", DetailOf(answer.result));
        co_await PauseBeforeSharedLinkRetry();
        co_return;
    }
    linkPause_.Reset();
    loader_.ConsumePendingHostedListId();
    if (answer.record) {
        loader_.TakeFetchedList(std::move(answer.record->list));
    } else {
        Log::Warning("Hosted game list fetch failed: {}", DetailOf(answer.result));
        Tell(TextKey("clipboard.no_sevrin"));
    }
}

void LaunchLinkController::Tell(Caption text) {
    if (notice_ == nullptr) notice_ = &ConfirmDialog::Create(dispatcher_.Screens().UiOverlayRoot, "LinkRefusal");
    notice_->Tell(std::move(text));
}

Routine<> LaunchLinkController::RequireServer(std::string what) {
    if (HaldenConnectivityService::IsOnline()) co_return;
    Log::Info("Startup: {} is waiting for Halden.", what);
    co_await overlay_.WaitUntilHaldenOnline();
}

// Offline there is no need to pause: the next attempt begins by waiting for the server.
Routine<> LaunchLinkController::PauseBeforeSharedLinkRetry() {
    if (!HaldenConnectivityService::IsOnline()) co_return;
    co_await linkPause_.Wait();
}

}  // namespace vintaro
