/*
 * Turns tournament records, codes and request results into texts for the player, and tells what
 * the current player may do. Labels are looked up under keys put together from the codes in the
 * records, with a fallback or an empty text for an empty code, and the longer lines are built from
 * these labels. No state is kept between calls: the clock offset and the login are asked for each
 * time, so a text or a button made earlier does not follow a change.
 */
#include "competitions/tournaments/tournament_format.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/app_constants.h"
#include "base/runtime.h"
#include "base/text.h"
#include "board/numbers/allowed_numbers.h"
#include "competitions/tournaments/platform_image_picker.h"
#include "exchange/invite_link.h"
#include "localization/hex_localization.h"
#include "server/auth_session.h"
#include "server/refusal_texts.h"
#include "settings/game_settings.h"

namespace vintaro::TournamentFormat {

namespace {

using HexLocalization::Format;
using HexLocalization::Get;
using TournamentApi::Tournament;

constexpr int kHoursPerDay = 24;

// Only an empty text is replaced, not one of blanks. The result is a view of one of the two
// arguments and must not outlive it.
std::string_view OrElse(std::string_view text, std::string_view fallback) {
    return text.empty() ? fallback : text;
}

// Asks for the offset at the given time, not at the present one, so that a time beyond a clock
// change gets the right hour.
CivilTime LocalTime(const IsoTime& time) {
    return ToCivilTime(time.Utc() + Runtime::Current().GetClock().LocalOffset(time.Utc()));
}

std::string DateText(const CivilTime& time) {
    return fmt::format("{:04}-{:02}-{:02}", time.year, time.month, time.day);
}

}  // namespace

// The order matters to TournamentForm::SettleRepresentation, which falls back to the first code
// and reports positions in this list. A finite group gets the decimal code alone; for the others
// the order is that of the preferences in GameSettings.
std::vector<std::string> RepresentationCodesFor(std::string_view numberSetCode) {
    if (AllowedNumbers::IsFiniteGroupCode(numberSetCode)) return {"10"};
    const NumberSignMode signMode = AllowedNumbers::ToNumberSignMode(OrElse(numberSetCode, "Z"));
    std::vector<std::string> codes;
    for (const NumberRepresentationPreference preference : GameSettings::PreferencesForSignMode(signMode)) {
        codes.push_back(GameSettings::NumberRepresentationCodeOf(preference));
    }
    return codes;
}

std::string PeriodLabel(std::string_view periodKind) {
    return periodKind.empty() ? "" : Get("competition.period." + std::string(periodKind));
}

std::string RepresentationLabel(std::string_view code) {
    // Lower case makes codes that differ only in case share one text, in line with
    // SettleRepresentation, which ignores case as well.
    return Get("settings.number_representation." + ToLower(OrElse(code, "10")));
}

std::string TargetingModeLabel(int targetingMode) {
    // Has to name the last enumerator. A mode outside the range gets the nearest label: -1 that of
    // mode 0, and anything higher that of ValueOnly.
    const int lastMode = static_cast<int>(TargetingMode::ValueOnly);
    return Get("tournament.targeting." + std::to_string(std::clamp(targetingMode, 0, lastMode)));
}

// Hours are shown as days only when they divide evenly: 24 gives the text for one day, 48 gives 2
// days, and 36 stays 36 hours.
std::string DurationLabel(int hours) {
    if (hours % kHoursPerDay != 0) return Format("tournament.duration.hours", {{"hours", hours}});
    if (hours == kHoursPerDay) return Get("tournament.duration.one_day");
    return Format("tournament.duration.days", {{"days", hours / kHoursPerDay}});
}

// The order decides: a tournament of the player's own is shown as such even if it carries an owner
// name, and only one without a name counts as the system's.
std::string OwnerLabel(const Tournament& tournament) {
    if (tournament.is_owner) return Get("tournament.owner.me");
    if (tournament.owner_name.empty()) return Get("tournament.owner.system");
    return Format("tournament.owner.user", {{"name", tournament.owner_name}});
}

std::string SummaryLine(const Tournament& tournament) {
    std::vector<std::string> parts{
        OwnerLabel(tournament),
        tournament.IsManual() ? Get("tournament.mode.manual") : PeriodLabel(tournament.period_kind),
    };
    if (tournament.IsPrivate()) parts.push_back(Get("tournament.visibility.private"));
    // At most one state is added. An inactive tournament that is also hidden is shown as inactive
    // only.
    if (!tournament.active) {
        parts.push_back(Get("tournament.state.inactive"));
    } else if (tournament.IsHidden()) {
        parts.push_back(Get("tournament.state.hidden"));
    }
    return Join(parts, kSeparator);
}

std::string GenerationSummary(const Tournament& tournament) {
    if (tournament.IsManual()) return Get("tournament.mode.manual");
    // A missing level is shown as "-", while a task count below 1 is shown as 1.
    return Format("tournament.generation_summary",
                  {{"set", OrElse(tournament.gen_number_set, "Z")},
                   {"rep", OrElse(tournament.gen_representation, "10")},
                   {"level", tournament.gen_level ? std::to_string(*tournament.gen_level) : "-"},
                   {"tasks", std::max(1, tournament.gen_task_count)}});
}

std::string HistoryStatusLabel(std::string_view status) {
    return status.empty() ? "" : Get("tournament.status." + std::string(status));
}

// In these two the name is filled in last, so that braces in it are not taken for placeholders.

std::string HistoryLine(const TournamentApi::HistoryItem& item) {
    // An item without a title goes by its period key. The total is at least 1, so an item with no
    // games and nothing solved reads as 0 of 1.
    return Format("tournament.history_line", {{"status", HistoryStatusLabel(item.status)},
                                              {"solved", item.solved},
                                              {"total", std::max(1, item.games_total)},
                                              {"name", OrElse(item.title, item.period_key)}});
}

std::string MemberLine(const TournamentApi::Member& member, int competitionCount) {
    return Format("tournament.member_line", {{"done", member.completed_competition_ids.size()},
                                             {"total", std::max(0, competitionCount)},
                                             {"name", member.name}});
}

// The day is the local one: 23:30 UTC at an offset of two hours falls on the next day. Without a
// time the text is empty, as in EndsLabel.
std::string HiddenUntilLabel(const std::optional<IsoTime>& time) {
    return time ? Format("tournament.hidden_until", {{"date", DateText(LocalTime(*time))}}) : "";
}

std::string EndsLabel(const std::optional<IsoTime>& time) {
    if (!time) return "";
    const CivilTime local = LocalTime(*time);
    return Format("tournament.detail.ends",
                  {{"date", fmt::format("{} {:02}:{:02}", DateText(local), local.hour, local.minute)}});
}

std::string InviteUrl(std::string_view inviteCode) {
    return BuildInviteUrl(ApplicationSettings::GameWebGlShareBaseUrl(), inviteCode);
}

std::string ApiErrorText(const ApiResult& result) {
    // The order decides which text wins. For these four cases the server's own detail is not
    // shown; another refusal, such as a 409, shows its detail, or the generic text when that is
    // empty.
    if (result.Kind() == AnswerKind::NoAnswer) return Get("tournament.error.network");
    if (result.RefusedWith(HttpStatus::kNotFound)) return Get("tournament.error.not_found");
    if (result.RefusedWith(HttpStatus::kForbidden)) return Get("tournament.error.forbidden");
    if (result.RefusedWith(HttpStatus::kUnauthorized)) return Get("tournament.error.login_required");

    const std::string detail = RefusalTexts::ShownDetail(result);
    return detail.empty() ? Get("tournament.error.generic") : detail;
}

// The tournament list also uses this to decide whether to offer its last filter, so a change here
// reaches further than the button for a new tournament.
bool CanCreateTournaments() {
    return AuthSession::Instance().IsLoggedIn();
}

// False for every player while PlatformImagePicker::IsSupported is false; the login is then not
// even asked for.
bool CanUploadPrizeImages() {
    return PlatformImagePicker::IsSupported && AuthSession::Instance().IsLoggedIn();
}

}  // namespace vintaro::TournamentFormat
