// What the tournament endpoints read and write. The fields are named after the members of the server's JSON; a member
// that is missing or unreadable leaves its field at the default.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"

namespace vintaro {
class Json;
}

namespace vintaro::TournamentApi {

inline constexpr std::string_view FilterAll = "all";
inline constexpr std::string_view FilterSubscribed = "subscribed";
inline constexpr std::string_view FilterUnsubscribed = "unsubscribed";
inline constexpr std::string_view FilterMine = "mine";

inline constexpr std::string_view VisibilityOpen = "open";
inline constexpr std::string_view VisibilityPrivate = "private";

/// The server generates a competition for each period.
inline constexpr std::string_view ModeAuto = "auto";
/// The owner adds competitions with games of their own choice.
inline constexpr std::string_view ModeManual = "manual";

inline constexpr int kDefaultTaskCount = 3;

/// A standing series of competitions with one prize.
struct Tournament {
    bool IsPrivate() const { return visibility == VisibilityPrivate; }
    bool IsManual() const { return generation_mode == ModeManual; }
    /// The player has cancelled its running competition.
    bool IsHidden() const;
    /// The prize's own name, else that of its picture.
    const std::string& PrizeName() const { return prize_name.empty() ? prize_collectible_name : prize_name; }

    int id = 0;
    std::string code = {};
    std::string name = {};
    std::string description = {};
    std::string visibility = {};
    std::string generation_mode = {};
    std::string period_kind = {};
    bool active = false;
    bool is_owner = false;
    std::string owner_name = {};
    bool subscribed = false;
    std::optional<IsoTime> hidden_until = {};
    std::string invite_code = {};
    int prize_collectible_id = 0;
    std::string prize_collectible_code = {};
    std::string prize_collectible_name = {};
    std::string prize_name = {};
    std::string prize_image_url = {};
    std::string gen_number_set = {};
    std::string gen_representation = {};
    std::string gen_logic = {};
    int gen_targeting_mode = 0;
    std::optional<int> gen_min_source = {};
    std::optional<int> gen_max_source = {};
    std::optional<int> gen_min_target = {};
    std::optional<int> gen_max_target = {};
    std::optional<int> gen_level = {};
    int gen_task_count = kDefaultTaskCount;
    int current_competition_id = 0;
    std::optional<IsoTime> current_competition_ends_at = {};
};

/// One past or current competition of a tournament.
struct HistoryItem {
    /// The player can still finish it.
    bool IsRunning() const { return status == "open" || status == "in_progress"; }

    int competition_id = 0;
    std::string title = {};
    std::string period_key = {};
    std::optional<IsoTime> starts_at = {};
    std::optional<IsoTime> ends_at = {};
    std::string status = {};
    int solved = 0;
    int games_total = kDefaultTaskCount;
};

struct Member {
    int app_player_id = 0;
    std::string name = {};
    bool subscribed = false;
    std::vector<int> completed_competition_ids = {};
    std::vector<int> started_competition_ids = {};
};

struct Detail {
    /// The tournament's current competition while the player can still finish it, else null.
    const HistoryItem* RunningCompetition() const;

    std::optional<Tournament> tournament = {};
    std::vector<HistoryItem> history = {};
    /// Only the owner is told.
    std::optional<std::vector<Member>> members = {};
};

struct PrizeImage {
    int id = 0;
    std::string code = {};
    std::string name = {};
    std::string image_url = {};
    /// The player's own, as opposed to a built-in one.
    bool owned = false;
    bool in_use = false;
};

/// The writable fields of a tournament. Only those that are set are sent, so it also serves a partial update.
struct Draft {
    /// Leaves `active` unset.
    static Draft From(const Tournament& tournament);
    std::string ToJson() const;

    std::optional<std::string> name = {};
    std::optional<std::string> description = {};
    std::optional<std::string> visibility = {};
    std::optional<std::string> generation_mode = {};
    std::optional<std::string> period_kind = {};
    std::optional<int> prize_collectible_id = {};
    std::optional<std::string> prize_name = {};
    std::optional<std::string> gen_number_set = {};
    std::optional<std::string> gen_representation = {};
    std::optional<std::string> gen_logic = {};
    std::optional<int> gen_targeting_mode = {};
    std::optional<int> gen_min_source = {};
    std::optional<int> gen_max_source = {};
    std::optional<int> gen_min_target = {};
    std::optional<int> gen_max_target = {};
    std::optional<int> gen_level = {};
    std::optional<int> gen_task_count = {};
    std::optional<bool> active = {};
};

// These give nothing for anything but an object.
std::optional<Tournament> ParseTournament(const Json& item);
std::optional<Detail> ParseDetail(const Json& answer);
std::optional<PrizeImage> ParsePrizeImage(const Json& item);

// These give nothing for null, which stands for a failure or a body that is not JSON, and else a list.
std::optional<std::vector<Tournament>> ParseList(const Json& answer);
std::optional<std::vector<PrizeImage>> ParsePrizeImages(const Json& answer);

}  // namespace vintaro::TournamentApi
