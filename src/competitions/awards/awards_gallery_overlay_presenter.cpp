/*
 * Lists the awards, split by tournament, as rows of a page in an overlay. The constructor builds
 * frame and page once, while RebuildList makes the rows whenever the frame has been laid out,
 * since their sizes come from its metrics. Show and Hide only switch the frame. A row with a
 * tournament is a button that asks the host to open it.
 */
#include "competitions/awards/awards_gallery_overlay_presenter.h"

#include <cmath>
#include <string>

#include "competitions/awards/award_icon.h"
#include "competitions/awards/awards_display_list.h"
#include "competitions/awards/player_awards.h"
#include "competitions/competition_host.h"
#include "localization/hex_localization.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

/// Of the row's height.
constexpr float kIconScale = 0.82F;
// The label shrinks from the body size down to this before its text is cut off with an ellipsis.
constexpr float kSmallestFontSize = 12;

std::string RowText(const CollectibleApi::CollectibleEntry& entry) {
    const std::string name = AwardsDisplayList::IsCoin(entry) ? HexLocalization::Get("awards.coins") : entry.name;
    // The name goes in last, so that braces in it are not taken for placeholders.
    return HexLocalization::Format("awards.quantity", {{"count", entry.quantity}, {"name", name}});
}

}  // namespace

// The page is built inside the frame, so frame_ has to be declared before page_ in the class. The
// cancel action and the close button both end in Hide.
AwardsGalleryOverlayPresenter::AwardsGalleryOverlayPresenter(SceneObject& parent, CompetitionHost& host)
    : host_(host),
      frame_(OverlayFrame::Create(parent, "AwardsGalleryRoot",
                                  {.kind = OverlayKind::StackedPage,
                                   .sortOrder = kSortingOrder,
                                   .panelName = "AwardsGalleryPanel",
                                   .backdrop = TarvoUiTheme::PanelBackground,
                                   .onCancel = [this] { Hide(); }})),
      page_(frame_, TextKey("awards.gallery_title"), "AwardsScroll") {
    Button& close = CreateActionButton(
        page_.footer, "CloseAwardsGallery", TextKey("dialog.close"), [this] { Hide(); }, frame_.Metrics(),
        &frame_.Scope());
    frame_.Scope().SetFirstFocus(close);
    frame_.laidOut.Listen(*this, [this](const DialogLayoutMetrics&) { RebuildList(); });
    // The rows hold their texts as written, so a new language writes them again.
    HexLocalization::LanguageChanged().Listen(*this, [this] {
        // A hidden gallery keeps its old rows for now; the next layout writes them anew.
        if (frame_.IsShown()) RebuildList();
    });
}

void AwardsGalleryOverlayPresenter::Show() {
    frame_.Show();
}

void AwardsGalleryOverlayPresenter::Hide() {
    frame_.Hide();
}

void AwardsGalleryOverlayPresenter::RebuildList() {
    // The old rows go first, so that a rebuild replaces them instead of adding to them.
    page_.rows.DestroyChildren();
    for (const auto& entry : AwardsDisplayList::SplitByTournament(PlayerAwards::DisplayList())) CreateRow(entry);
}

void AwardsGalleryOverlayPresenter::CreateRow(const CollectibleApi::CollectibleEntry& entry) {
    const DialogLayoutMetrics& metrics = frame_.Metrics();
    SceneObject& row = page_.rows.AddChild("AwardRow_" + entry.code);
    KeepOwnSizes(row);
    SetLayoutHeight(row, metrics.ButtonHeight);
    // The padding is rounded to a whole number: a spacing of 7.4 gives 7 at the sides.
    row.Add<HorizontalLayout>(LayoutOptions{
        .spacing = metrics.Spacing, .padding = Insets::Of(std::nearbyint(metrics.Spacing), 0), .align = Align::Left});
    row.Add<Image>(TarvoUiTheme::ButtonBackground).SetCornerRadius(TarvoUiTheme::ButtonCornerRadiusLarge);

    // The id is 0 for the coins and for a share that no tournament accounts for. Such a row stays
    // plain and cannot be focused.
    if (const int tournamentId = AwardsDisplayList::TournamentId(entry); tournamentId > 0) {
        // The id is captured by value because the entry belongs to a temporary list that is gone
        // once RebuildList returns.
        auto& button = row.Add<Button>([this, tournamentId] { host_.OpenTournamentDetail(tournamentId); });
        TarvoUiStyles::ApplyActionButton(button);
        frame_.Scope().RegisterFocusable(button);
    }

    CreateAwardIcon(row, entry, kIconScale * metrics.ButtonHeight);
    SceneObject& label = row.AddChild("Label");
    // Starting from zero width, the label takes the room that the icon leaves, so a long name does
    // not widen the row.
    label.Add<LayoutSizes>().SetWidth(0).SetFlexibleWidth(1).SetHeight(metrics.ButtonHeight);
    label.Add<Label>(RowText(entry), metrics.BodyFontSize, TarvoUiTheme::ButtonText)
        .SetAutoSize(kSmallestFontSize, metrics.BodyFontSize)
        .SetOverflow(TextOverflow::Ellipsis);
}

}  // namespace vintaro
