#include "server/sync/user_sync_service.h"

#include <algorithm>
#include <optional>

#include "base/app_constants.h"
#include "base/log.h"
#include "base/runtime.h"
#include "base/scope_guard.h"
#include "localization/hex_localization.h"
#include "server/anonymous_user_service.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "server/halden_api_client.h"
#include "server/halden_connectivity_service.h"
#include "server/refusal_texts.h"
#include "server/sync/user_sync_session.h"
#include "settings/user_conf.h"

namespace vintaro::UserSyncService {
namespace {

/// The queue as a refusal left it: any change of the player's adds or replaces an operation at its end.
struct QueueMark {
    int count = 0;
    std::string first;
    std::string last;

    bool operator==(const QueueMark&) const = default;
};

struct State {
    bool inFlight = false;
    /// Halved while the server finds a batch too large, and whole again once the queue is empty.
    int batchSize = MaxOpsPerRequest;
    /// Set while a refused queue waits for a change.
    std::optional<QueueMark> heldQueue;
    double retryAt = 0;
    double backOff = 0;
    std::optional<ApiResult> refusal;
    /// Set while the last request found the server busy, or got no answer, so that the queue is only held for now.
    bool unanswered = false;
    RoutineHandle debounceRoutine;
    RoutineHandle periodicRoutine;
    double debounceAt = 0;
    Event<> viewApplied;
    Event<> sessionTakenOver;
    Event<> heldBackChanged;
};

enum class Round { Failed, Refused, Applied, MoreToSend, TakenOver, SessionClosed };

State& GetState() {
    return Runtime::Service<State>();
}

void SetRefusal(std::optional<ApiResult> refusal) {
    State& state = GetState();
    const bool changed = state.refusal.has_value() != refusal.has_value() ||
                         (refusal && (state.refusal->IsOutOfRoom() != refusal->IsOutOfRoom() ||
                                      state.refusal->ErrorDetail != refusal->ErrorDetail));
    state.refusal = std::move(refusal);
    if (changed) state.heldBackChanged.Fire();
}

void SetUnanswered(bool unanswered) {
    State& state = GetState();
    if (std::exchange(state.unanswered, unanswered) != unanswered) state.heldBackChanged.Fire();
}

bool CanUseServer() {
    const AuthSession& session = AuthSession::Instance();
    return !session.IsOfflineSession() && !session.AccessToken().empty();
}

void AnnounceView() {
    const std::string language = UserConf::Instance().MyGameSettings.LanguageCode;
    if (language != HexLocalization::CurrentLanguageCode()) AuthRuntime::Host().ApplySyncedLanguage(language);
    ViewApplied().Fire();
}

std::optional<SyncResponseDto> ReadAnswer(const ApiResult& result) {
    if (result.Kind() != AnswerKind::Accepted) {
        Log::Warning("USER_SYNC: sync failed. {} {}", result.StatusCode, result.DetailText());
        return std::nullopt;
    }
    try {
        auto answer = SyncResponseDto::FromJson(result.Body.empty() ? Json() : Json::Parse(result.Body));
        if (!answer) Log::Warning("USER_SYNC: empty sync answer.");
        return answer;
    } catch (const JsonError& error) {
        Log::Warning("USER_SYNC: unreadable sync answer. {}", error.what());
        return std::nullopt;
    }
}

Round Apply(UserSyncSession& session, const SyncResponseDto& answer, const SyncRequestDto& request) {
    try {
        const bool moreToSend = session.ApplyResponse(answer, request) || session.PendingCount() > 0;
        if (answer.SessionTakenOver) return Round::TakenOver;
        AnnounceView();
        return moreToSend ? Round::MoreToSend : Round::Applied;
    } catch (const std::exception& error) {
        Log::Warning("USER_SYNC: could not apply the sync answer. {}", error.what());
        return Round::Failed;
    }
}

QueueMark MarkOf(const UserSyncSession& session) {
    const std::vector<SyncOp>& queue = session.Pending();
    if (queue.empty()) return {};
    return {session.PendingCount(), queue.front().OpId, queue.back().OpId};
}

/// Whether a refused queue still waits: for a change of its own, or for the end of its back-off.
bool IsHeld(const UserSyncSession& session) {
    State& state = GetState();
    if (state.heldQueue && *state.heldQueue != MarkOf(session)) {
        state.heldQueue.reset();
        state.batchSize = MaxOpsPerRequest;
    }
    return state.heldQueue || Now::Seconds() < state.retryAt;
}

/// The operation of the batch that a refusal names as one the server cannot read, which no later request would
/// change; none when it names no member of an operation.
std::optional<std::string> UnreadableOperation(const ApiResult& result, const SyncRequestDto& request) {
    const Json body = Json::TryParse(result.Body).value_or(Json());
    for (const Json& entry : body["detail"].Items()) {
        const Json::ItemList& loc = entry["loc"].Items();
        if (loc.size() < 3 || loc[1].Text() != "ops") continue;
        const std::optional<std::int64_t> index = loc[2].AsInt64();
        if (index && *index >= 0 && *index < std::ssize(request.Ops)) return request.Ops[*index].OpId;
    }
    return std::nullopt;
}

/// Decides what a refusal means for the next requests. MoreToSend when the rest of the queue may pass at once.
Round Refuse(UserSyncSession& session, const ApiResult& result, const SyncRequestDto& request) {
    State& state = GetState();
    const int sent = static_cast<int>(request.Ops.size());
    // The server may have room again, or the address its allowance, without a change of the player's.
    if (result.AsksToWait()) {
        SetRefusal(result);
        state.backOff = std::clamp(state.backOff * 2, FirstBackOffSeconds, LastBackOffSeconds);
        state.retryAt = Now::Seconds() + state.backOff;
        return Round::Refused;
    }
    if (result.ErrorDetail == "Request too large" && sent > 1) {
        SetRefusal(result);
        state.batchSize = std::max(1, sent / 2);
        return Round::MoreToSend;
    }
    // Written by a damaged or a newer copy of the game, it would hold up every change after it.
    if (const std::optional<std::string> unreadable = UnreadableOperation(result, request)) {
        Log::Warning("USER_SYNC: the server cannot read operation {}; it is dropped. {}", *unreadable,
                     result.DetailText());
        session.Drop(*unreadable);
        return Round::MoreToSend;
    }
    SetRefusal(result);
    state.heldQueue = MarkOf(session);
    return Round::Refused;
}

void NoteAccepted(const UserSyncSession& session) {
    State& state = GetState();
    SetRefusal(std::nullopt);
    SetUnanswered(false);
    state.backOff = 0;
    state.retryAt = 0;
    if (session.PendingCount() == 0) state.batchSize = MaxOpsPerRequest;
}

Routine<Round> SendBatch(Weak<UserSyncSession> session) {
    if (!session) co_return Round::SessionClosed;
    const SyncRequestDto request{.DeviceId = AnonymousUserService::EnsureInstallationId(),
                                 .SinceVersion = session->SinceVersion(),
                                 .SinceVersionTag = session->SinceVersionTag(),
                                 .Ops = session->TakeBatch(GetState().batchSize)};
    const ApiResult result = co_await HaldenAPIClient::PostJson("/users/me/sync?" + HaldenAPIClient::AppQuery(),
                                                                request.ToJson().Dump(), UseAuth::Yes);
    if (!session) co_return Round::SessionClosed;
    if (result.IsRefused() || result.AsksToWait()) {
        Log::Warning("USER_SYNC: the server refused {} operations. {} {}", request.Ops.size(), result.StatusCode,
                     result.DetailText());
        co_return Refuse(*session, result, request);
    }
    const std::optional<SyncResponseDto> answer = ReadAnswer(result);
    // A busy server, a proxy's page, an answer that does not read or none: the queue waits for the next round.
    if (!answer) {
        SetUnanswered(true);
        co_return Round::Failed;
    }
    const Round round = Apply(*session, *answer, request);
    if (round != Round::Failed) NoteAccepted(*session);
    co_return round;
}

/// Gives the outcome of the last request that was not overtaken by the closing of the session.
Routine<Round> SendQueue(Weak<UserSyncSession> session) {
    const FlagGuard inFlight(GetState().inFlight);
    Round last = Round::Failed;
    for (int sent = 0; sent < MaxRoundsPerSync; ++sent) {
        const Round round = co_await SendBatch(session);
        if (round != Round::SessionClosed) last = round;
        if (round != Round::MoreToSend) break;
    }
    co_return last;
}

Routine<> DebounceRoutine() {
    co_await WaitUntil([] { return Now::Seconds() >= GetState().debounceAt; });
    SyncInBackground();
}

Routine<> PeriodicRoutine() {
    while (true) {
        co_await WaitSeconds(PeriodicSeconds);
        if (HaldenConnectivityService::IsOnline()) co_await SyncNowRoutine();
    }
}

}  // namespace

Event<>& ViewApplied() {
    return GetState().viewApplied;
}

Event<>& SessionTakenOver() {
    return GetState().sessionTakenOver;
}

void RaiseSessionTakenOver() {
    SessionTakenOver().Fire();
}

UserSyncSession* OpenForCurrentUser() {
    AuthSession& account = AuthSession::Instance();
    if (!account.CurrentUser()) return nullptr;
    const int userId = account.CurrentUser()->id;
    if (UserSyncSession* open = UserSyncSession::Current(); open != nullptr && open->UserId() == userId) return open;

    const bool import = account.PendingLocalImport();
    UserSyncSession::Open(UserConf::Instance(), userId, ApplicationSettings::AppCode,
                          import ? ImportLocalData::Yes : ImportLocalData::No);
    if (import) account.SetPendingLocalImport(false);

    RoutineHandle& periodic = GetState().periodicRoutine;
    if (!periodic.IsRunning()) periodic = AuthRuntime::RoutineHost().Start(PeriodicRoutine());
    AnnounceView();
    return UserSyncSession::Current();
}

void CloseSession(SyncData data) {
    State& state = GetState();
    std::exchange(state.debounceRoutine, {}).Stop();
    std::exchange(state.periodicRoutine, {}).Stop();
    // The next session starts afresh, whoever it is of.
    state.batchSize = MaxOpsPerRequest;
    state.heldQueue.reset();
    state.retryAt = 0;
    state.backOff = 0;
    SetRefusal(std::nullopt);
    SetUnanswered(false);
    const UserSyncSession* session = UserSyncSession::Current();
    if (session != nullptr && data != SyncData::Keep) {
        session->Store().Delete(data == SyncData::DeleteAll ? UserSyncStore::SetAside::Delete
                                                            : UserSyncStore::SetAside::Keep);
    }
    UserSyncSession::Close();
}

Routine<> CloseAfterTakeoverRoutine() {
    // A pass ends at the first answer that reports the take-over, so a long queue needs several. One goes even with
    // nothing queued unless an answer has told of the take-over, by which the device learns whether the server still
    // holds the history it saw.
    const auto needsPass = [] {
        const UserSyncSession* session = UserSyncSession::Current();
        return session != nullptr && (session->PendingCount() > 0 || !session->HeardTakeover());
    };
    for (int pass = 0; pass < MaxRoundsPerSync && needsPass(); ++pass) {
        if (!co_await SyncNowRoutine()) break;
    }
    // Without an answer the device cannot tell whether the server still holds what it confirmed, so its files stay
    // for the next login as when something is left to send.
    const UserSyncSession* session = UserSyncSession::Current();
    const bool held = session != nullptr && session->HeardTakeover() && !session->HoldsWhatTheServerLost();
    CloseSession(PendingCount() == 0 && held ? SyncData::Delete : SyncData::Keep);
}

int PendingCount() {
    const UserSyncSession* session = UserSyncSession::Current();
    return session != nullptr ? session->PendingCount() : 0;
}

void RequestSoon() {
    if (UserSyncSession::Current() == nullptr) return;
    State& state = GetState();
    state.debounceAt = Now::Seconds() + DebounceSeconds;
    if (!state.debounceRoutine.IsRunning()) state.debounceRoutine = AuthRuntime::RoutineHost().Start(DebounceRoutine());
}

void SyncInBackground() {
    if (UserSyncSession::Current() != nullptr) AuthRuntime::RoutineHost().Start(SyncNowRoutine());
}

Routine<bool> SyncNowRoutine() {
    co_await WaitUntil([] { return !GetState().inFlight; });
    if (UserSyncSession::Current() == nullptr || !CanUseServer()) co_return false;
    if (IsHeld(*UserSyncSession::Current())) co_return false;
    const Round last = co_await SendQueue(UserSyncSession::Current());
    if (last == Round::TakenOver) RaiseSessionTakenOver();
    co_return last != Round::Failed&& last != Round::Refused;
}

std::string RefusalText() {
    const std::optional<ApiResult>& refusal = GetState().refusal;
    return refusal ? RefusalTexts::ShownDetail(*refusal) : std::string();
}

std::optional<TextKey> HeldBackText() {
    const State& state = GetState();
    const std::optional<ApiResult>& refusal = state.refusal;
    if (!refusal) {
        if (state.unanswered) return TextKey("connection.online_held_unanswered");
        return std::nullopt;
    }
    // The server's own words ask the player to try again, which the game does by itself once it has room.
    if (refusal->IsOutOfRoom()) return TextKey("connection.online_held_no_room");
    return TextKey("connection.online_held_refused", {{"detail", RefusalText()}});
}

Event<>& HeldBackChanged() {
    return GetState().heldBackChanged;
}

}  // namespace vintaro::UserSyncService
