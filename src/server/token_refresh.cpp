/*
 * Lets concurrent callers share one refresh and turns its answer into an `Outcome`. `Run` joins or
 * starts an `Attempt`, whose `Send` routine runs on the host of `AuthRuntime` and not on the
 * caller's, then waits for it to stop and reads the result from the shared attempt. Each wait is
 * followed by a check of the player's ticket, because the session may have changed hands
 * meanwhile.
 */
#include "server/token_refresh.h"

#include <memory>
#include <optional>

#include "base/runtime.h"
#include "server/account_api.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "server/halden_api_client.h"
#include "server/stay_logged_in_storage.h"
#include "server/user_prefs_sync_service.h"

namespace vintaro::TokenRefresh {
namespace {

/// One request, shared by all who wait for it.
struct Attempt {
    Ticket player;
    RoutineHandle routine;
    // Stays at its default, `NoAnswer`, when `Cancel` stops the routine first, and that is what
    // the waiters then get.
    Result result;
};

struct State {
    std::shared_ptr<Attempt> latest;
    /// The player whose latest refresh drew no verdict, if any.
    std::optional<Ticket> unjudged;
};

void NoteVerdict(const Ticket& player, Outcome outcome) {
    std::optional<Ticket>& unjudged = Runtime::Service<State>().unjudged;
    // Read before the reset, so that the event fires only on a change: a first `NoAnswer` fires
    // it, a second in a row does not.
    const bool awaited = AwaitsVerdict();
    unjudged.reset();
    if (outcome == Outcome::NoAnswer || outcome == Outcome::NoVerdict) unjudged = player;
    if (AwaitsVerdict() != awaited) UserPrefsSyncService::WaitingChanged().Fire();
}

Outcome Apply(const ApiAnswer<ApiTokenResponse>& answer) {
    if (answer.record) {
        AuthSession& session = AuthSession::Instance();
        // A token already in storage is replaced even with the option off, since the refresh may
        // have used up the stored one.
        const bool persist = StayLoggedInStorage::IsEnabled() || session.HasPersistedRefreshToken();
        session.SetTokens(answer.record->access_token, answer.record->refresh_token,
                          persist ? PersistSession::Yes : PersistSession::No);
        return Outcome::Renewed;
    }
    return Judge(answer.result);
}

Routine<> Send(std::shared_ptr<Attempt> attempt) {
    auto answer = co_await AccountApi::Refresh(AuthSession::Instance().RefreshToken());
    if (!attempt->player.IsCurrent()) co_return;
    // Braces evaluate from left to right, so `Apply` reads the answer before it is moved from.
    attempt->result = {Apply(answer), std::move(answer.result)};
    NoteVerdict(attempt->player, attempt->result.outcome);
}

std::shared_ptr<Attempt> JoinOrStart() {
    std::shared_ptr<Attempt>& latest = Runtime::Service<State>().latest;
    // A finished attempt is not reused, nor one of another player. Those who wait for a replaced
    // attempt keep it alive through their own pointer.
    if (!latest || !latest->routine.IsRunning() || !latest->player.IsCurrent()) {
        latest = std::make_shared<Attempt>();
        latest->player = AuthSession::Instance().PlayerTicket();
        latest->routine = AuthRuntime::RoutineHost().Start(Send(latest));
    }
    return latest;
}

}  // namespace

Outcome Judge(const ApiResult& answer) {
    switch (answer.Kind()) {
        case AnswerKind::NoAnswer:
            return Outcome::NoAnswer;
        case AnswerKind::Accepted:
        case AnswerKind::TryLater:
            return Outcome::NoVerdict;
        case AnswerKind::Refused:
            break;
    }
    // Tested before the status codes, so that a take-over sent with 401 or 403 does not end as
    // `Rejected`.
    if (answer.IsSessionTakenOver()) return Outcome::TakenOver;
    const bool refused = answer.RefusedWith(HttpStatus::kUnauthorized) || answer.RefusedWith(HttpStatus::kForbidden);
    return refused ? Outcome::Rejected : Outcome::NoVerdict;
}

Routine<Result> Run() {
    const std::shared_ptr<Attempt> attempt = JoinOrStart();
    co_await WaitUntil([attempt] { return !attempt->routine.IsRunning(); });
    if (!attempt->player.IsCurrent()) co_return Result{.outcome = Outcome::Dropped};
    co_return attempt->result;
}

bool AwaitsVerdict() {
    const std::optional<Ticket>& unjudged = Runtime::Service<State>().unjudged;
    return unjudged && unjudged->IsCurrent();
}

void Cancel() {
    if (const auto& latest = Runtime::Service<State>().latest) latest->routine.Stop();
}

}  // namespace vintaro::TokenRefresh
