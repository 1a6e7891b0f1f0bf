/*
 * Keeps the score of a player without an account in step with the server. Earned points, a flush
 * and a profile read all lead to PushTotalIfAhead, and answers come back through TakeServerTotal.
 * They share the Ledger, whose serverTotal must be read before anything is pushed. As a login can
 * happen during a wait, the routines that apply an answer to the score take the player's ticket
 * before it and check it afterwards.
 */
#include "server/anonymous_player.h"

#include <algorithm>

#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "server/anonymous_user_api.h"
#include "server/anonymous_user_service.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "settings/user_conf.h"

namespace vintaro::AnonymousPlayer {
namespace {

using AnonymousUserService::EnsureInstallationId;

/// What this run knows of the score on the server. A login moves that score away, so it starts afresh after one.
struct Ledger {
    Ticket player;
    /// Absent until it has been read.
    std::optional<std::int64_t> serverTotal;
    // The first read replaces the total in the settings, so points from before it are noted here
    // to be added again.
    std::int64_t earnedBeforeRead = 0;
};

Ledger& CurrentLedger() {
    Ledger& ledger = Runtime::Service<Ledger>();
    // The ledger of a former player is dropped whole, along with its earnedBeforeRead.
    if (!ledger.player.IsCurrent()) ledger = {.player = AuthSession::Instance().PlayerTicket()};
    return ledger;
}

/// An answer that comes after a login must not touch the total, which is then the account's.
bool IsStillAnonymous(const Ticket& player) {
    return player.IsCurrent() && !AuthSession::Instance().IsLoggedIn();
}

/// The total that an older version, or a player without a name, has left on the device.
std::int64_t StoredTotal() {
    // Unreadable or negative text counts as 0.
    return std::max<std::int64_t>(0, ParseInt64(Device::Prefs().GetString(UserConf::TOTAL_SCORE_KEY)).value_or(0));
}

void DropStoredTotalIfCovered(std::int64_t confirmedTotal) {
    // The stored total goes only when a confirmed one is at least as high; otherwise it stays for
    // a later answer to cover.
    if (confirmedTotal >= StoredTotal()) UserConf::Instance().ClearLocalTotalScoreKey();
}

void TakeServerTotal(std::int64_t serverTotal) {
    Ledger& ledger = CurrentLedger();
    std::int64_t& total = UserConf::Instance().MyGameSettings.TotalScore;
    // With 500 on the server, 700 stored and 20 earned, the first read gives max(500, 700) + 20 =
    // 720. The stored 700 stays, as 500 does not cover it, until a push of 720 is confirmed. Later
    // answers can only raise the total, so a late 500 leaves 720 alone.
    total = ledger.serverTotal ? std::max(total, serverTotal)
                               : SaturatingAdd64(std::max(serverTotal, StoredTotal()), ledger.earnedBeforeRead);
    // Set after the total, because its absence marks the first read above.
    ledger.serverTotal = serverTotal;
    DropStoredTotalIfCovered(serverTotal);
    AuthRuntime::Host().RefreshLevelInfo();
}

/// Only once the server's total is known.
Routine<> PushTotalIfAhead() {
    const Ticket player = CurrentLedger().player;
    const std::int64_t total = UserConf::Instance().GetTotalScoreValue();
    // An empty optional compares as less than any number, so an unread total would not return
    // here; the callers read it first.
    if (total <= CurrentLedger().serverTotal) co_return;

    // The whole total is sent, not a difference, so the next push makes up for a failed one.
    const auto answer = co_await AnonymousUserApi::PutScore(EnsureInstallationId(), total);
    if (!answer.record) {
        Log::Warning("Anonymous score push failed: {}",
                     answer.result.ErrorDetail ? answer.result.DetailText() : "unknown");
    } else if (IsStillAnonymous(player)) {
        TakeServerTotal(answer.record->total_score);
    }
}

Routine<> TakeProfile(ApiAnonymousUserResponse profile) {
    AnonymousUserService::ApplyRegistration(profile.short_name, profile.long_name);
    TakeServerTotal(profile.total_score);
    co_await PushTotalIfAhead();
}

Routine<> SettleScoreRoutine() {
    // RefreshProfileRoutine pushes by itself after a read, so the other branch needs no push of
    // its own.
    if (CurrentLedger().serverTotal) {
        co_await PushTotalIfAhead();
    } else if (co_await RefreshProfileRoutine() != ProfileRead::Read) {
        Log::Warning("Anonymous score push failed: the server's total could not be read");
    }
}

}  // namespace

Routine<ApiResult> RegisterRoutine(std::string shortName) {
    const Ticket player = CurrentLedger().player;
    auto answer = co_await AnonymousUserApi::Register(EnsureInstallationId(), std::move(shortName));
    if (!answer.record) co_return answer.result;
    // The current score is no longer this player's, so neither name nor total is applied, and a
    // blank result replaces the server's.
    if (!IsStillAnonymous(player)) co_return ApiResult{};
    co_await TakeProfile(*answer.record);
    co_return answer.result;
}

Routine<ProfileRead> RefreshProfileRoutine() {
    const Ticket player = CurrentLedger().player;
    const auto answer = co_await AnonymousUserApi::GetMe(EnsureInstallationId());
    // Tested before the "not found" answer, so that a login during the wait is not reported as a
    // purge.
    if (!IsStillAnonymous(player)) co_return ProfileRead::Failed;
    if (answer.result.RefusedWith(HttpStatus::kNotFound)) co_return ProfileRead::Purged;
    if (!answer.record) co_return ProfileRead::Failed;
    co_await TakeProfile(*answer.record);
    co_return ProfileRead::Read;
}

void PushEarnedPoints(std::int64_t points) {
    Ledger& ledger = CurrentLedger();
    // Once the server's total is known, the points themselves are not used: the push compares the
    // total in the settings, and nothing here adds them to it.
    if (!ledger.serverTotal) ledger.earnedBeforeRead += points;
    AuthRuntime::RoutineHost().Start(SettleScoreRoutine());
}

Routine<> FlushScoreRoutine() {
    if (!AnonymousUserService::IsAnonymousActive()) co_return;
    // An unread server total counts as 0, so any score above 0 then leads to a read.
    if (UserConf::Instance().GetTotalScoreValue() > CurrentLedger().serverTotal.value_or(0)) {
        co_await SettleScoreRoutine();
    }
}

Routine<> MergeIntoAccountRoutine() {
    const auto [result, account] = co_await AnonymousUserApi::Merge(EnsureInstallationId());
    if (account) DropStoredTotalIfCovered(account->total_score);
    // "Not found" is no cause for a warning: it is taken to mean that there was nothing to merge.
    if (!result.Success && !result.RefusedWith(HttpStatus::kNotFound)) {
        Log::Warning("Anonymous merge failed: {}",
                     result.ErrorDetail ? result.DetailText() : std::to_string(result.StatusCode));
    }
}

}  // namespace vintaro::AnonymousPlayer
