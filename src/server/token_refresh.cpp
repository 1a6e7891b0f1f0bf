#include "server/token_refresh.h"

#include <memory>

#include "base/runtime.h"
#include "server/account_api.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "server/halden_api_client.h"
#include "server/stay_logged_in_storage.h"

namespace vintaro::TokenRefresh {
namespace {

/// One request, shared by all who wait for it.
struct Attempt {
    Ticket player;
    RoutineHandle routine;
    Result result;
};

struct State {
    std::shared_ptr<Attempt> latest;
};

Outcome Apply(const ApiAnswer<ApiTokenResponse>& answer) {
    if (answer.record) {
        AuthSession& session = AuthSession::Instance();
        const bool persist = StayLoggedInStorage::IsEnabled() || session.HasPersistedRefreshToken();
        session.SetTokens(answer.record->access_token, answer.record->refresh_token,
                          persist ? PersistSession::Yes : PersistSession::No);
        return Outcome::Renewed;
    }
    return Judge(answer.result);
}

Routine<> Send(std::shared_ptr<Attempt> attempt) {
    auto answer = co_await AccountApi::Refresh(AuthSession::Instance().RefreshToken());
    if (attempt->player.IsCurrent()) attempt->result = {Apply(answer), std::move(answer.result)};
}

std::shared_ptr<Attempt> JoinOrStart() {
    std::shared_ptr<Attempt>& latest = Runtime::Service<State>().latest;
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

void Cancel() {
    if (const auto& latest = Runtime::Service<State>().latest) latest->routine.Stop();
}

}  // namespace vintaro::TokenRefresh
