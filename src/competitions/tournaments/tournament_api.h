// The game server's tournament and prize-image endpoints. Each call is one request, made as the current player; an
// answer that cannot be read gives no record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/routine.h"
#include "board/rules/game.h"
#include "competitions/tournaments/tournament_records.h"
#include "server/api_result.h"

namespace vintaro::TournamentApi {

Routine<ApiAnswer<std::vector<Tournament>>> List(std::string_view filter = FilterAll);
Routine<ApiAnswer<Detail>> Get(int tournamentId);
Routine<ApiAnswer<Tournament>> Subscribe(int tournamentId);
Routine<ApiResult> Unsubscribe(int tournamentId);
/// Takes back the cancellation of the running competition.
Routine<ApiAnswer<Tournament>> Unhide(int tournamentId);
Routine<ApiAnswer<Tournament>> Join(std::string_view code);
Routine<ApiAnswer<Tournament>> PreviewInvite(std::string_view code);

// For owners, who need an account.

Routine<ApiAnswer<Tournament>> Create(const Draft& draft);
Routine<ApiAnswer<Tournament>> Update(int tournamentId, const Draft& draft);
Routine<ApiAnswer<Tournament>> Deactivate(int tournamentId);
Routine<ApiAnswer<Tournament>> RegenerateInvite(int tournamentId);
Routine<ApiResult> RemoveMember(int tournamentId, int appPlayerId);
Routine<ApiResult> CreateManualCompetition(int tournamentId, std::string_view title, int durationHours,
                                           const std::vector<Game>& games);

Routine<ApiAnswer<std::vector<PrizeImage>>> ListPrizeImages();
Routine<ApiAnswer<PrizeImage>> UploadPrizeImage(std::string_view name, std::string_view imageBytes);
Routine<ApiAnswer<PrizeImage>> RenamePrizeImage(int imageId, std::string_view name);
Routine<ApiResult> DeletePrizeImage(int imageId);

std::string BuildManualCompetitionBody(std::string_view title, int durationHours, const std::vector<Game>& games);
/// The task and its solution, in plain integers whatever the representation. Message and state stay behind.
Json TaskJson(const Game& game);

/// For a caller that only needs to know whether the request succeeded.
template <typename Record>
Routine<ApiResult> ResultOf(Routine<ApiAnswer<Record>> request) {
    co_return (co_await request).result;
}

/// Subscribes or unsubscribes.
Routine<ApiResult> SetSubscribed(int tournamentId, bool subscribed);

}  // namespace vintaro::TournamentApi
