/*
 * Loads the prize pictures whenever the dialog opens and lists them as rows, where a click closes
 * the dialog and hands the picture to the caller. Renaming swaps one row for a name field:
 * `renamingId_` says which, and `renameDraft_` keeps the typed text across rebuilds. A successful
 * rename is reported to the caller and followed by a fresh load, so the list shows the server's
 * names.
 */
#include "competitions/tournaments/dialogs/prize_image_library_presenter.h"

#include "base/text.h"
#include "competitions/prize_row.h"
#include "competitions/tournaments/dialogs/dialog_body_builder.h"
#include "competitions/tournaments/tournament_api.h"
#include "competitions/tournaments/tournament_format.h"
#include "competitions/tournaments/tournament_ui.h"

namespace vintaro {

namespace {

using TournamentApi::PrizeImage;

constexpr int kMaxNameLength = 64;

std::string DetailLine(const PrizeImage& image) {
    // The first part is present in any case, so a separator appears only for a picture in use.
    std::vector<std::string> parts{
        HexLocalization::Get(image.owned ? "tournament.image.own" : "tournament.image.builtin")};
    if (image.in_use) parts.push_back(HexLocalization::Get("tournament.image.in_use"));
    return Join(parts, TournamentFormat::kSeparator);
}

}  // namespace

PrizeImageLibraryPresenter::PrizeImageLibraryPresenter(TournamentUi& ui)
    : TournamentDialogBase(ui, "PrizeImageLibraryRoot", TournamentUi::LibrarySortingOrder) {}

void PrizeImageLibraryPresenter::OpenPicker(OnImage onPicked, OnImage onRenamed) {
    onPicked_ = std::move(onPicked);
    onRenamed_ = std::move(onRenamed);
    renamingId_.reset();
    OpenDialog();
    Run(LoadRoutine());
}

std::string PrizeImageLibraryPresenter::Title() const {
    return HexLocalization::Get("tournament.image.title");
}

void PrizeImageLibraryPresenter::BuildFooter() {
    AddCloseButton("dialog.close");
}

void PrizeImageLibraryPresenter::BuildBody(DialogBodyBuilder& body) {
    if (!TournamentFormat::CanUploadPrizeImages()) body.AddHint("tournament.image.upload_unsupported");
    body.AddKeyText("tournament.image.pick_hint");
    // The rows are left out while loading, so a picture from an earlier load cannot be picked or
    // renamed.
    if (loading_) {
        body.AddKeyText("tournament.loading");
        return;
    }
    for (const PrizeImage& image : images_) {
        // An empty `renamingId_` equals no id, so without a renaming all pictures get their normal
        // row.
        if (image.id == renamingId_) {
            AddRenameRow(body, image);
        } else {
            AddImageRow(body, image);
        }
    }
}

std::vector<std::string_view> PrizeImageLibraryPresenter::Problems() const {
    // A blank draft matters only while a name field is shown; otherwise it is just a leftover.
    if (renamingId_ && IsBlank(renameDraft_)) return {"tournament.image.name_required"};
    return {};
}

void PrizeImageLibraryPresenter::AddImageRow(DialogBodyBuilder& body, const PrizeImage& image) {
    // Holds its own copy of the picture, because a load can replace `images_` while the row's
    // handlers still exist.
    const auto pick = [this, image] {
        Close();
        onPicked_(image);
    };
    const auto beginRenaming = [this, image] {
        renamingId_ = image.id;
        // Set before the rebuild, which fills the name field from the draft.
        renameDraft_ = image.name;
        RebuildBody();
    };
    ListRow row{.title = image.name,
                .detail = DetailLine(image),
                .onClick = pick,
                .prize = RowPrize{image.image_url, image.code}};
    if (image.owned) row.action = RowAction{"tournament.image.rename", beginRenaming};
    body.AddListRow(std::move(row));
}

void PrizeImageLibraryPresenter::AddRenameRow(DialogBodyBuilder& body, const PrizeImage& image) {
    // Only stores the text. A rebuild here would replace the field in which the player is typing.
    body.AddTextField("tournament.image.name", renameDraft_, kMaxNameLength,
                      [this](const std::string& text) { renameDraft_ = text; });
    SceneObject& row = body.AddRow("RenameRow_" + std::to_string(image.id));
    CreatePrizeIcon(row, "Prize", image.image_url, image.code, body.Metrics().ButtonHeight);
    body.AddKeyButton(row, "tournament.image.save_name", [this, id = image.id] { RunUnlessBusy(RenameRoutine(id)); });
    body.AddKeyButton(row, "tournament.image.rename_cancel", [this] {
        renamingId_.reset();
        RebuildBody();
    });
}

Routine<> PrizeImageLibraryPresenter::LoadRoutine() {
    // Makes earlier loads stale. If two overlap, the answer to the older one is dropped below even
    // when it arrives last, and `loading_` stays set until the newer one ends.
    const Ticket load = loads_.Renew();
    loading_ = true;
    RebuildBody();
    auto answer = co_await TournamentApi::ListPrizeImages();
    if (!load.IsCurrent()) co_return;

    loading_ = false;
    if (answer.record) {
        images_ = std::move(*answer.record);
    } else {
        images_.clear();
        SetError(answer.result);
    }
    RebuildBody();
}

Routine<> PrizeImageLibraryPresenter::RenameRoutine(int imageId) {
    // A blank name stops here, before any request.
    if (ShowProblem()) co_return;
    const Ticket opening = Opening();
    SetStatus(TextKey("tournament.image.renaming"));
    const auto answer = co_await TournamentApi::RenamePrizeImage(imageId, renameDraft_);
    if (!answer.record) {
        if (opening.IsCurrent()) SetError(answer.result);
        co_return;
    }

    if (opening.IsCurrent()) {
        // The player may have begun to rename another picture during the wait, and that field must
        // stay open.
        if (renamingId_ == imageId) renamingId_.reset();
        SetStatus(TextKey("tournament.image.renamed"));
    }
    // Called even if the dialog was closed meanwhile: the name has changed on the server, and the
    // caller may be showing the old one.
    onRenamed_(*answer.record);
    Run(LoadRoutine());
}

}  // namespace vintaro
