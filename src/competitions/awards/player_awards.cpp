/*
 * Holds the current player's collectibles in one shared State and fires Changed whenever they are
 * replaced or added to. A refresh replaces the whole list with the server's answer, while
 * ApplyGrantedAward edits it in place until the next answer arrives. A change of player renews a
 * ticket, by which an answer to an older request is recognised and dropped.
 */
#include "competitions/awards/player_awards.h"

#include <algorithm>
#include <utility>

#include "base/numeric.h"
#include "base/runtime.h"
#include "base/ticket.h"
#include "competitions/awards/awards_display_list.h"
#include "competitions/awards/coin_award_recency.h"
#include "server/anonymous_user_service.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "settings/user_conf.h"

namespace vintaro::PlayerAwards {
namespace {

using CollectibleApi::CollectibleEntry;
using CollectibleApi::CollectibleList;

struct State {
    CollectibleList cachedEntries;
    TicketSource players;
    Event<> changed;
};

State& Current() {
    return Runtime::Service<State>();
}

void SetEntries(CollectibleList entries) {
    Current().cachedEntries = std::move(entries);
    Changed().Fire();
}

}  // namespace

CollectibleList DisplayList() {
    const int64_t totalScore = UserConf::Instance().GetTotalScoreValue();
    return AwardsDisplayList::Build(Current().cachedEntries, totalScore, CoinAwardRecency::Observe(totalScore));
}

Event<>& Changed() {
    return Current().changed;
}

Routine<> RefreshRoutine() {
    if (!HaldenConnectivityService::IsOnline()) co_return;
    if (!AuthSession::Instance().IsLoggedIn() && !AnonymousUserService::IsAnonymousActive()) {
        SetEntries({});
        co_return;
    }

    // Taken before the request: if the player changes during the wait, the ticket is stale and the
    // previous player's collectibles are not stored.
    const Ticket player = Current().players.Current();
    auto answer = co_await CollectibleApi::GetCollectibles();
    if (answer.record && player.IsCurrent()) SetEntries(std::move(*answer.record));
}

void BeginPlayerChangeRefresh() {
    // Renewed before the new refresh starts, because that refresh must take the new ticket.
    Current().players.Renew();
    SetEntries({});
    AuthRuntime::RoutineHost().Start(RefreshRoutine());
}

void ApplyGrantedAward(const std::string& code, int quantity) {
    if (quantity <= 0 || code.empty()) return;
    CollectibleList& entries = Current().cachedEntries;
    const auto held = std::ranges::find(entries, code, &CollectibleEntry::code);
    // A collectible not yet held is added with its code as its name until a refresh brings the
    // real one.
    CollectibleEntry& entry =
        held != entries.end() ? *held : entries.emplace_back(CollectibleEntry{.code = code, .name = code});
    entry.quantity = SaturatingAdd(entry.quantity, quantity);
    entry.last_granted_at = Now::Utc();
    Changed().Fire();
}

}  // namespace vintaro::PlayerAwards
