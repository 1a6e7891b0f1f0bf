/*
 * Parses a link address into one pending target and an optional invite code, and holds both until
 * the shell takes them. The peeking methods leave the target in place, while the consuming ones go
 * through `Take`, which empties it. An id takes two rounds: the caller consumes it, and the
 * server's answer comes back as a new target through `TryApplyResolvedTarget` or
 * `TakeFetchedList`.
 */
#include "library/game_deep_link_loader.h"

#include "base/runtime.h"
#include "base/text.h"
#include "library/lists/game_list_session_controller.h"
#include "platform/device.h"

namespace vintaro {

OpenGameAs PrepareLoadedGameForPlay(Game& game) {
    if (game.HasSolution() && !game.HasState()) return OpenGameAs::SolutionView;
    game.StripSolution();
    return OpenGameAs::Playable;
}

template <typename Target>
std::optional<Target> GameDeepLinkLoader::Take() {
    if (!std::holds_alternative<Target>(pending_.target)) return std::nullopt;
    // The exchange leaves the empty alternative behind, so a second call gives nothing. A request
    // for another type has already returned and left the target pending.
    return std::get<Target>(std::exchange(pending_.target, {}));
}

GameDeepLinkLoader& GameDeepLinkLoader::Instance() {
    return Runtime::Service<GameDeepLinkLoader>();
}

bool GameDeepLinkLoader::TryCaptureFromApplicationUrl() {
    return !applicationUrlRetired_ && TryCaptureFromUrl(Device::Get().LaunchLink());
}

bool GameDeepLinkLoader::TryCaptureFromUrl(std::string_view url) {
    // Tested before the assignment, so a blank address keeps what an earlier link left pending.
    if (IsBlank(url)) return false;
    pending_ = LaunchLink::Parse(url);
    return HasPendingSharedLink() || HasPendingInviteCode();
}

bool GameDeepLinkLoader::TryApplyResolvedTarget(std::string_view target) {
    // Only the target is replaced; an invite code from the same link stays pending.
    pending_.target = LaunchLink::ParseResolvedTarget(target);
    return HasPendingSharedLink();
}

std::optional<std::string> GameDeepLinkLoader::PendingHostedListId() const {
    if (!HasPendingHostedListId()) return std::nullopt;
    return std::get<HostedListId>(pending_.target).id;
}

std::optional<std::string> GameDeepLinkLoader::PendingShortId() const {
    if (!HasPendingShortId()) return std::nullopt;
    return std::get<ShortLinkId>(pending_.target).id;
}

std::optional<std::string> GameDeepLinkLoader::ConsumePendingHostedListId() {
    if (auto list = Take<HostedListId>()) return std::move(list->id);
    return std::nullopt;
}

std::optional<std::string> GameDeepLinkLoader::ConsumePendingShortId() {
    if (auto link = Take<ShortLinkId>()) return std::move(link->id);
    return std::nullopt;
}

std::optional<std::string> GameDeepLinkLoader::TryConsumePendingInviteCode() {
    return std::exchange(pending_.inviteCode, std::nullopt);
}

bool GameDeepLinkLoader::TryConsumePendingGame(LibraryHost& host) {
    std::optional<Game> game = Take<Game>();
    if (!game) return false;
    host.ClearCompetition();
    // `StartPlayerGame` lets list play go on, so the list must end first, or solving this game
    // could be recorded in that list.
    host.ListPlay().Clear();
    const OpenGameAs openAs = PrepareLoadedGameForPlay(*game);
    host.StartPlayerGame(*std::move(game), openAs);
    return true;
}

bool GameDeepLinkLoader::TryConsumePendingList(LibraryHost& host) {
    std::optional<GameList> list = Take<GameList>();
    if (!list) return false;
    // `Begin` ends the competition itself. Without a path, nothing is autosaved.
    host.ListPlay().Begin(*std::move(list), std::nullopt);
    return true;
}

bool GameDeepLinkLoader::TryConsumeOffBoardRecord() {
    return Take<OffBoardRecord>().has_value();
}

void GameDeepLinkLoader::TakeFetchedList(GameList list) {
    pending_.target = LaunchLink::TargetOf(std::move(list), TargetRule::Optional);
}

}  // namespace vintaro
