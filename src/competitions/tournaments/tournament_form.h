// What the tournament editor holds between opening and saving: the draft, the rules that tie its fields together, and
// the checks before it is sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "competitions/tournaments/tournament_records.h"

namespace vintaro {

class TournamentForm {
public:
    static constexpr int kMaxNameLength = 128;
    static constexpr int kMaxDescriptionLength = 512;
    static constexpr int kMaxPrizeNameLength = 64;
    static constexpr int kDefaultLevel = 3;
    static constexpr int kMaxTaskCount = 10;
    static constexpr std::string_view kDefaultPeriod = "weekly";

    /// For a new tournament.
    TournamentForm();
    explicit TournamentForm(const TournamentApi::Tournament& tournament);

    /// The id of the tournament that is being changed; absent for a new one.
    std::optional<int> EditedId() const { return editedId_; }

    bool IsPrivate() const { return draft.visibility == TournamentApi::VisibilityPrivate; }
    void SetPrivate(bool isPrivate);
    bool IsManual() const { return draft.generation_mode == TournamentApi::ModeManual; }
    /// An automatic tournament needs a period, and gets one here. Settings that no longer apply are kept.
    void SetManual(bool isManual);

    /// Of the chosen picture, its code, name and address are known.
    const TournamentApi::PrizeImage& Prize() const { return prize_; }
    /// The player's own picture lends its name to a prize that has none.
    void ChoosePrize(const TournamentApi::PrizeImage& image);
    /// False when it is not the chosen picture.
    bool NotePrizeRenamed(const TournamentApi::PrizeImage& image);

    std::string NumberSetCode() const;
    /// Replaces a representation that the number set does not offer by the first that it does. Gives its position in
    /// TournamentFormat::RepresentationCodesFor.
    int SettleRepresentation();

    /// The text keys of the reasons why it cannot be saved, the first first.
    std::vector<std::string_view> Problems() const;

    /// The fields without a rule of their own are written directly.
    TournamentApi::Draft draft;

private:
    std::optional<int> editedId_;
    TournamentApi::PrizeImage prize_;
};

}  // namespace vintaro
