// What the mailbox says about a competition, and in which order and colour.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/color.h"
#include "competitions/competition_api.h"

namespace vintaro::MailboxFormat {

using CompetitionApi::ActiveCompetition;

/// By start time, then by id; those without a start time come last.
std::vector<ActiveCompetition> OrderNewestFirst(std::vector<ActiveCompetition> items);

std::string FormatTitleLine(const ActiveCompetition& item);
/// The period or tournament, the player's progress and the time left.
std::string FormatDetailLine(const ActiveCompetition& item, UnixMs now);
/// How long the time left of the detail line reads the same from `now` on; none once it has run out or when the
/// competition has no end.
std::optional<UnixMs> UntilCountdownChanges(const ActiveCompetition& item, UnixMs now);
/// Turns greener as tasks are solved.
Color GetRowBackgroundColor(const ActiveCompetition& item);
/// The competition's own address, else that of the built-in picture for its prize code.
std::string PrizeImageUrl(const ActiveCompetition& item);

}  // namespace vintaro::MailboxFormat
