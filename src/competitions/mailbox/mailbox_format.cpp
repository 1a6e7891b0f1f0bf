/*
 * Derives texts, order, colour and picture address from a competition's record alone, without any
 * state of its own. The current time is passed in, so a text and the moment of its next change can
 * be worked out for the same instant. `FormatCountdown` and `UntilCountdownChanges` both rest on
 * whole minutes and have to be changed together.
 */
#include "competitions/mailbox/mailbox_format.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/text.h"
#include "localization/hex_localization.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro::MailboxFormat {
namespace {

constexpr Color kStartedColor{0.82F, 0.98F, 0.82F};
constexpr Color kFirstSolvedColor{0.78F, 0.95F, 0.72F};
constexpr Color kAllSolvedColor{0.70F, 0.90F, 0.62F};

// `next_seq` counts from 1 and names the first unsolved task: 4 means that 3 are solved. Values
// below 1 are taken as 1, so the result is never negative.
int SolvedTasks(const ActiveCompetition& item) {
    return std::max(item.next_seq, 1) - 1;
}

std::string FormatProgressStatus(const ActiveCompetition& item) {
    if (!item.started_at) return HexLocalization::Get("messages.status_not_started");
    if (SolvedTasks(item) == 0) return HexLocalization::Get("messages.status_started");
    return HexLocalization::Format("messages.status_finished",
                                   {{"done", SolvedTasks(item)}, {"total", item.games_total}});
}

// Shows the two largest units and drops the rest: 26 hours and 5 minutes read as 1 day and 2
// hours. Less than a minute reads as 1 minute, and so does a time that has already run out.
std::string FormatCountdown(UnixMs timeLeft) {
    const int64_t days = timeLeft / kMsPerDay;
    const int64_t hours = timeLeft % kMsPerDay / kMsPerHour;
    const int64_t minutes = timeLeft % kMsPerHour / kMsPerMinute;
    if (days > 0) return HexLocalization::Format("messages.countdown_days", {{"days", days}, {"hours", hours}});
    if (hours > 0) return HexLocalization::Format("messages.countdown_hours", {{"hours", hours}, {"minutes", minutes}});
    return HexLocalization::Format("messages.countdown_minutes", {{"minutes", std::max<int64_t>(minutes, 1)}});
}

}  // namespace

// Sorts in descending order. An empty optional compares less than any time, which puts
// competitions without a start last. Of two that start together, the higher id comes first.
std::vector<ActiveCompetition> OrderNewestFirst(std::vector<ActiveCompetition> items) {
    std::ranges::sort(items, std::greater(), [](const ActiveCompetition& item) {
        return std::pair(item.starts_at ? std::optional(item.starts_at->Utc()) : std::nullopt, item.id);
    });
    return items;
}

std::string FormatTitleLine(const ActiveCompetition& item) {
    if (!item.title.empty()) return item.title;
    if (!item.tournament_name.empty()) return item.tournament_name;
    return HexLocalization::Get("competition.period." + item.period_kind);
}

std::string FormatDetailLine(const ActiveCompetition& item, UnixMs now) {
    // The tournament's name moves to the detail line only when a title has taken its place in
    // `FormatTitleLine`; otherwise the period key stands there, and the name is not shown twice.
    const bool titleHidesTournament = !item.title.empty() && !item.tournament_name.empty();
    const std::string countdown = item.ends_at ? FormatCountdown(item.ends_at->Utc() - now) : "";
    // The name goes in last, so that braces in it are not taken for placeholders.
    const std::string line = HexLocalization::Format(
        "messages.item_detail", {{"status", FormatProgressStatus(item)},
                                 {"countdown", countdown},
                                 {"key", titleHidesTournament ? item.tournament_name : item.period_key}});
    // When the last placeholder is filled with nothing, the line would end in a bare separator, so
    // that one is cut off.
    constexpr std::string_view kSeparator = " · ";
    return line.ends_with(kSeparator) ? line.substr(0, line.size() - kSeparator.size()) : line;
}

// With 125,000 ms left the text says 2 minutes, and the result is 5,001: by then 119,999 ms are
// left, which reads as 1 minute. The added millisecond matters, as exactly 120,000 still reads as
// 2. Within the last minute the result reaches just past the end.
std::optional<UnixMs> UntilCountdownChanges(const ActiveCompetition& item, UnixMs now) {
    if (!item.ends_at) return std::nullopt;
    const UnixMs timeLeft = item.ends_at->Utc() - now;
    if (timeLeft <= 0) return std::nullopt;
    // The text counts whole minutes, so it changes as soon as the time left falls below the whole minute it shows.
    return timeLeft % kMsPerMinute + 1;
}

Color GetRowBackgroundColor(const ActiveCompetition& item) {
    if (!item.started_at) return TarvoUiTheme::ButtonBackground;
    if (SolvedTasks(item) == 0) return kStartedColor;
    // The casts keep the fraction: 3 of 10 tasks give 0.3, where whole numbers would give 0.
    const float progress = static_cast<float>(SolvedTasks(item)) / static_cast<float>(item.games_total);
    return Lerp(kFirstSolvedColor, kAllSolvedColor, progress);
}

std::string PrizeImageUrl(const ActiveCompetition& item) {
    // Without a prize code there is nothing to build an address from, so the empty one is
    // returned.
    if (!item.prize_image_url.empty() || item.prize_collectible_code.empty()) return item.prize_image_url;
    return "/static/collectibles/" + ToLower(item.prize_collectible_code) + ".png";
}

}  // namespace vintaro::MailboxFormat
