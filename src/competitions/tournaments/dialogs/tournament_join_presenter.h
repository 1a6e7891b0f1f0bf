// Joins a tournament by its invite code, which is typed or comes from a link. While the dialog stays open, a request
// that gets no answer is sent again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "competitions/tournaments/dialogs/tournament_dialog_base.h"
#include "competitions/tournaments/tournament_records.h"

namespace vintaro {

class TournamentJoinPresenter final : public TournamentDialogBase {
public:
    explicit TournamentJoinPresenter(TournamentUi& ui);

    /// For typing a code.
    void Open();
    /// Shows what the code invites to. Does nothing for a code without letters or digits.
    void OpenInvite(std::string_view inviteCode);

private:
    std::string Title() const override;
    std::vector<std::string_view> Problems() const override;
    void BuildBody(DialogBodyBuilder& body) override;
    void BuildFooter() override;

    enum class Mode { Typed, Invite };

    void OpenAs(Mode mode, std::string code);
    void BuildTypedBody(DialogBodyBuilder& body);
    void BuildInviteBody(DialogBodyBuilder& body, const TournamentApi::Tournament& invite);
    bool IsStillOpen(const Ticket& opening) const { return opening.IsCurrent() && IsOpen(); }
    void ShowRefusal(const ApiResult& result);
    void Submit();
    Routine<> JoinRoutine(std::string code);
    Routine<> LoadInviteRoutine();

    Mode mode_ = Mode::Typed;
    /// As typed.
    std::string code_;
    bool loadingInvite_ = false;
    std::optional<TournamentApi::Tournament> invite_;
    Weak<Button> cancelButton_;
};

}  // namespace vintaro
