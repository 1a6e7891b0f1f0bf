// Lists the server's built-in prize pictures and the player's own, for the tournament editor to pick one. The player's
// own can be renamed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "competitions/tournaments/dialogs/tournament_dialog_base.h"
#include "competitions/tournaments/tournament_records.h"

namespace vintaro {

class PrizeImageLibraryPresenter final : public TournamentDialogBase {
public:
    explicit PrizeImageLibraryPresenter(TournamentUi& ui);

    using OnImage = std::function<void(const TournamentApi::PrizeImage&)>;

    /// A pick closes the dialog first; closing it otherwise calls nothing.
    void OpenPicker(OnImage onPicked, OnImage onRenamed);

private:
    std::string Title() const override;
    std::vector<std::string_view> Problems() const override;
    void BuildBody(DialogBodyBuilder& body) override;
    void BuildFooter() override;

    void AddImageRow(DialogBodyBuilder& body, const TournamentApi::PrizeImage& image);
    void AddRenameRow(DialogBodyBuilder& body, const TournamentApi::PrizeImage& image);
    Routine<> LoadRoutine();
    Routine<> RenameRoutine(int imageId);

    OnImage onPicked_;
    OnImage onRenamed_;
    std::vector<TournamentApi::PrizeImage> images_;
    bool loading_ = false;
    /// The picture whose row has given way to a name field.
    std::optional<int> renamingId_;
    std::string renameDraft_;
    TicketSource loads_;
};

}  // namespace vintaro
