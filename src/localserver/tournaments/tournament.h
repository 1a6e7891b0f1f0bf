// A tournament as it is stored, who may see and change it, and how answers describe it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "localserver/players/players.h"

namespace vintaro::localserver {

/// What an automatic tournament's competitions are made from.
struct Generation {
    std::string periodKind = "weekly";
    std::string numberSet = "Z";
    std::string representation = "10";
    std::string logic = "hex";
    int targetingMode = 0;
    /// An absent limit is the game's default.
    std::optional<int> minSource;
    std::optional<int> maxSource;
    std::optional<int> minTarget;
    std::optional<int> maxTarget;
    int level = 3;
    int taskCount = 3;

    bool operator==(const Generation&) const = default;
};

struct Tournament {
    std::int64_t id = 0;
    std::string code;
    /// Absent for the server's own tournaments.
    std::optional<PlayerId> owner;
    /// Works only while the tournament is private.
    std::string inviteCode;
    std::string name;
    std::string description;
    std::string visibility = "open";
    std::string generationMode = "auto";
    bool active = true;
    std::int64_t prizeImage = 0;
    std::string prizeName;
    Generation generation;

    bool IsPrivate() const { return visibility == "private"; }
    bool IsManual() const { return generationMode == "manual"; }
};

/// From a row of the table "tournaments".
Tournament ReadTournament(const Row& row);
/// Writes everything but the id, the code and the owner.
void StoreTournament(Database& db, const Tournament& tournament);

/// Members see their tournaments; everyone sees the open and active ones. An owner is always a member.
std::vector<Tournament> VisibleTournaments(Database& db, PlayerId player);
/// 404 for a hidden one too, so that its existence is not revealed.
Tournament RequireVisible(Database& db, std::int64_t id, PlayerId player);
void RequireActive(const Tournament& tournament);

bool IsMember(Database& db, const Tournament& tournament, PlayerId player);
bool IsSubscribed(Database& db, const Tournament& tournament, PlayerId player);
/// Makes the player a member if need be.
void Subscribe(Database& db, const Tournament& tournament, PlayerId player);

/// The tournament as this player gets to see it.
Json DescribeTournament(const Call& call, const Tournament& tournament, PlayerId player);

struct PrizeImage {
    std::string code;
    std::string name;
};

/// Named in the request's language when it is one of the server's own pictures.
PrizeImage LoadPrizeImage(const Call& call, std::int64_t id);
/// The name of a picture as the request reads it.
std::string ShownImageName(const Call& call, const Row& image);
/// A tournament's description or prize name (its `member`) as the request reads it: the server's own tournaments
/// write theirs in its language, while an owner's text stays as written.
std::string ShownTournamentText(const Call& call, std::string_view code, bool ownerless, std::string_view member,
                                const std::string& text);
/// Relative to the server's root.
std::string PrizeImageUrl(const std::string& code);

}  // namespace vintaro::localserver
