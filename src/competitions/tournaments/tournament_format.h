// The texts of the tournament dialogs, and the choices that their forms offer. Invite links are in
// exchange/invite_link.h, since the launch links read them too.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "competitions/tournaments/tournament_records.h"
#include "server/api_result.h"

namespace vintaro::TournamentFormat {

inline constexpr std::array<std::string_view, 5> AutoPeriods{"daily", "weekly", "monthly", "quarterly", "yearly"};
inline constexpr std::array ManualDurationHours{24, 48, 72, 168, 336, 720};

/// Between the parts of a one-line description.
inline constexpr std::string_view kSeparator = " · ";

/// The notations in which games over that number set can be written.
std::vector<std::string> RepresentationCodesFor(std::string_view numberSetCode);

std::string PeriodLabel(std::string_view periodKind);
std::string RepresentationLabel(std::string_view code);
std::string TargetingModeLabel(int targetingMode);
std::string DurationLabel(int hours);

std::string OwnerLabel(const TournamentApi::Tournament& tournament);
/// Owner, period, and whatever is special about its visibility and state.
std::string SummaryLine(const TournamentApi::Tournament& tournament);
std::string GenerationSummary(const TournamentApi::Tournament& tournament);
std::string HistoryStatusLabel(std::string_view status);
std::string HistoryLine(const TournamentApi::HistoryItem& item);
std::string MemberLine(const TournamentApi::Member& member, int competitionCount);

// In local time; empty for an absent one.
std::string HiddenUntilLabel(const std::optional<IsoTime>& time);
std::string EndsLabel(const std::optional<IsoTime>& time);

/// The link by which another player joins.
std::string InviteUrl(std::string_view inviteCode);
/// What the player is told about a request that failed or brought no record.
std::string ApiErrorText(const ApiResult& result);

bool CanCreateTournaments();
bool CanUploadPrizeImages();

}  // namespace vintaro::TournamentFormat
