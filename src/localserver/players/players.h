// What anonymous players and accounts have in common: an id, a name, a score, and what they own and have won.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "localserver/router.h"

namespace vintaro::localserver {

using PlayerId = std::int64_t;

/// The new player is subscribed to the server's own tournaments.
PlayerId CreatePlayer(const Call& call, std::string_view name);
void DeletePlayer(const Call& call, PlayerId player);

std::int64_t TotalScore(Database& db, PlayerId player);
/// The total neither falls below 0 nor overflows.
void AddScore(Database& db, PlayerId player, std::int64_t delta);
void NoteActivity(const Call& call, PlayerId player);

/// 404 for an installation that never registered.
PlayerId RequireAnonymous(Database& db, std::string_view installationId);
/// The account of the bearer token or, without one, the anonymous player that the query names.
PlayerId RequirePlayer(const Call& call);

/// Moves score, awards, progress and memberships. Doing it again moves only what was earned since.
void MergePlayer(Database& db, PlayerId from, PlayerId into);

/// Removes the uploaded pictures that have lost their owner and are on nobody's award, and their files.
void DeleteAbandonedPrizeImages(const Call& call);

/// Where an uploaded picture is kept as a file to be sent from; a copy of what the database holds, made again when
/// missing.
std::string UploadedPictureFolder(const Site& site);
std::string UploadedPictureFile(const Site& site, std::string_view code);

}  // namespace vintaro::localserver
