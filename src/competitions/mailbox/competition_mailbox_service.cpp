/*
 * Holds one list of competitions for the whole runtime and replaces it as a whole on a refresh.
 * `SetItems` is the one place that writes the list, and it fires `Changed` after storing, so
 * listeners already read the new items.
 */
#include "competitions/mailbox/competition_mailbox_service.h"

#include <algorithm>
#include <utility>

#include "base/runtime.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"

namespace vintaro::CompetitionMailboxService {
namespace {

using CompetitionApi::ActiveCompetition;

struct Mailbox {
    std::vector<ActiveCompetition> activeItems;
    Event<> changed;
};

void SetItems(std::vector<ActiveCompetition> items) {
    Runtime::Service<Mailbox>().activeItems = std::move(items);
    Changed().Fire();
}

}  // namespace

const std::vector<ActiveCompetition>& ActiveItems() {
    return Runtime::Service<Mailbox>().activeItems;
}

bool HasUnreadMailboxItems() {
    // A competition counts as unread until it has a start time for this player.
    return std::ranges::any_of(ActiveItems(), [](const ActiveCompetition& item) { return !item.started_at; });
}

Event<>& Changed() {
    return Runtime::Service<Mailbox>().changed;
}

// The connection is checked first: offline, the old list stays even when nobody is logged in.
// Online without any player, the list is emptied, which counts as success.
Routine<bool> RefreshRoutine() {
    if (!HaldenConnectivityService::IsOnline()) co_return false;
    if (!AuthSession::Instance().IsLoggedIn() && !AnonymousUserService::IsAnonymousActive()) {
        SetItems({});
        co_return true;
    }

    // Taken before the request, so that an answer arriving after the player has changed is dropped
    // instead of filling the new player's mailbox.
    const Ticket player = AuthSession::Instance().PlayerTicket();
    auto answer = co_await CompetitionApi::GetActive();
    if (!answer.record || !player.IsCurrent()) co_return false;
    SetItems(std::move(*answer.record));
    co_return true;
}

}  // namespace vintaro::CompetitionMailboxService
