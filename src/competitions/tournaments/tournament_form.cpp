/*
 * Fills a draft with defaults or from an existing tournament, and keeps its fields in step while
 * they are edited. The chosen picture is held in two places, its id in the draft and its code,
 * name and address in prize_; ChoosePrize sets both together. Since the number set is written
 * straight into the draft, SettleRepresentation has to run after it changes. Problems reads the
 * draft alone.
 */
#include "competitions/tournaments/tournament_form.h"

#include "base/text.h"
#include "board/rules/game_kind.h"
#include "competitions/tournaments/tournament_format.h"

namespace vintaro {

namespace {

/// What the server reports as the period of a manual tournament.
constexpr std::string_view kNoPeriod = "once";

// Text made only of blanks counts as missing too, so it does not get a name past Problems.
bool IsMissing(const std::optional<std::string>& text) {
    return !text || IsBlank(*text);
}

}  // namespace

TournamentForm::TournamentForm()
    : draft{
          .name = "",
          .description = "",
          .visibility = std::string(TournamentApi::VisibilityOpen),
          .generation_mode = std::string(TournamentApi::ModeAuto),
          .period_kind = std::string(kDefaultPeriod),
          .gen_number_set = "Z",
          .gen_representation = "10",
          .gen_logic = std::string(GameLogicKindInfo::CodeHex),
          .gen_targeting_mode = static_cast<int>(TargetingMode::ValueAndPosition),
          .gen_level = kDefaultLevel,
          .gen_task_count = TournamentApi::kDefaultTaskCount,
      } {}

TournamentForm::TournamentForm(const TournamentApi::Tournament& tournament)
    : draft(TournamentApi::Draft::From(tournament)),
      editedId_(tournament.id),
      prize_{.code = tournament.prize_collectible_code,
             .name = tournament.prize_collectible_name,
             .image_url = tournament.prize_image_url} {}

void TournamentForm::SetPrivate(bool isPrivate) {
    draft.visibility = isPrivate ? TournamentApi::VisibilityPrivate : TournamentApi::VisibilityOpen;
}

void TournamentForm::SetManual(bool isManual) {
    draft.generation_mode = isManual ? TournamentApi::ModeManual : TournamentApi::ModeAuto;
    // A manual tournament can bring "once" as its period, which is not blank and so needs a test
    // of its own. Any other period is kept.
    if (!isManual && (IsMissing(draft.period_kind) || draft.period_kind == kNoPeriod)) {
        draft.period_kind = kDefaultPeriod;
    }
}

void TournamentForm::ChoosePrize(const TournamentApi::PrizeImage& image) {
    prize_ = image;
    draft.prize_collectible_id = image.id;
    // Fills a gap only: a name that was typed, or lent by an earlier picture, stays when another
    // one is chosen.
    if (image.owned && IsMissing(draft.prize_name)) draft.prize_name = image.name;
}

bool TournamentForm::NotePrizeRenamed(const TournamentApi::PrizeImage& image) {
    // Compared by code, because a form made from a tournament puts no id into prize_. The prize
    // name in the draft is left as it is.
    if (image.code != prize_.code) return false;
    prize_.name = image.name;
    return true;
}

std::string TournamentForm::NumberSetCode() const {
    return IsMissing(draft.gen_number_set) ? "Z" : *draft.gen_number_set;
}

int TournamentForm::SettleRepresentation() {
    const std::vector<std::string> codes = TournamentFormat::RepresentationCodesFor(NumberSetCode());
    for (size_t index = 0; index < codes.size(); ++index) {
        if (EqualsIgnoreCase(codes[index], draft.gen_representation.value_or(""))) return static_cast<int>(index);
    }
    // Needs at least one code in the list. For a finite group the list is just "10", so any other
    // representation becomes "10", at position 0.
    draft.gen_representation = codes.front();
    return 0;
}

std::vector<std::string_view> TournamentForm::Problems() const {
    std::vector<std::string_view> problems;
    if (IsMissing(draft.name)) problems.emplace_back("tournament.editor.name_required");
    if (IsMissing(draft.prize_name)) problems.emplace_back("tournament.editor.prize_name_required");
    // An absent id counts as 0, and is refused like one that is 0 or negative.
    if (draft.prize_collectible_id.value_or(0) <= 0) problems.emplace_back("tournament.editor.prize_required");
    return problems;
}

}  // namespace vintaro
