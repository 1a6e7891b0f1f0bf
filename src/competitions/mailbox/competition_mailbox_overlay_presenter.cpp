/*
 * Builds the mailbox page once and refills its rows from the mailbox service whenever the layout,
 * the list or the language changes. Each refill also replaces the routine that keeps the time left
 * up to date. When a competition runs out, that routine asks the server for the list, and the
 * service's change event leads back to a refill. A tapped row hides the page and hands its
 * competition to the session controller, while its gear leads to the tournament's detail through
 * the host.
 */
#include "competitions/mailbox/competition_mailbox_overlay_presenter.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/runtime.h"
#include "competitions/competition_session_controller.h"
#include "competitions/mailbox/competition_mailbox_service.h"
#include "competitions/mailbox/mailbox_format.h"
#include "competitions/prize_row.h"
#include "localization/hex_localization.h"
#include "server/halden_connectivity_service.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/theme/tarvo_gear_icon.h"
#include "ui/widgets/tooltip.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

constexpr Color kGearBackground = kWhite.WithAlpha(0.55F);
/// Of the button's side.
constexpr float kGearInset = 0.14F;
constexpr int kGearPixels = 96;
constexpr double kHoverTooltipSeconds = 2.5;
constexpr double kPressTooltipSeconds = 3.5;

// Used both to create a row and to find it again for its countdown, so the two cannot drift apart.
// The id keeps rows with equal titles distinct.
std::string RowName(const CompetitionApi::ActiveCompetition& item) {
    return "CompetitionRow_" + std::to_string(item.id);
}

}  // namespace

// `page_` and `tooltip_` are built inside `frame_`, which therefore has to stay declared before
// them. The host is only captured here and not called, as the header promises.
CompetitionMailboxOverlayPresenter::CompetitionMailboxOverlayPresenter(
    SceneObject& parent, CompetitionHost& host, CompetitionSessionController& competitionController)
    : host_(host),
      competitionController_(competitionController),
      frame_(OverlayFrame::Create(parent, "CompetitionMailboxRoot",
                                  {.kind = OverlayKind::StackedPage,
                                   .sortOrder = kSortingOrder,
                                   .panelName = "CompetitionMailboxPanel",
                                   .onCancel = [this] { Hide(); }})),
      page_(frame_, TextKey("messages.title"), "CompetitionListScroll"),
      tooltip_(Tooltip::Create(frame_.Object(), "MessagesTooltip", TooltipLook::Dark)) {
    CreateActionButton(
        page_.footer, "OpenTournaments", TextKey("messages.tournaments"), [this] { host_.OpenTournamentList(); },
        frame_.Metrics(), &frame_.Scope());
    CreateActionButton(
        page_.footer, "CloseMailbox", TextKey("dialog.close"), [this] { Hide(); }, frame_.Metrics(), &frame_.Scope());

    // Not bound to visibility, unlike the two listeners below: the rows take their sizes from the
    // metrics when they are created, so a new layout needs new rows.
    frame_.laidOut.Listen(*this, [this](const DialogLayoutMetrics&) { RebuildList(); });
    // The rows hold their texts as written, so a new list or a new language writes them again.
    const auto rebuildIfVisible = [this] {
        // A change that comes while the page is hidden is passed over; the rows then catch up at
        // the next `laidOut`, since `Show` does not rebuild them itself.
        if (IsVisible()) RebuildList();
    };
    CompetitionMailboxService::Changed().Listen(*this, rebuildIfVisible);
    HexLocalization::LanguageChanged().Listen(*this, rebuildIfVisible);
}

bool CompetitionMailboxOverlayPresenter::IsVisible() const {
    return frame_.IsShown();
}

void CompetitionMailboxOverlayPresenter::Show() {
    frame_.Show();
    // Comes after the frame has changed, here and in `Hide`, so that a host that asks `IsVisible`
    // gets the new state.
    host_.RefreshBarVisibility();
}

void CompetitionMailboxOverlayPresenter::Hide() {
    // Only the countdowns stop. Other routines in `routines_`, such as the start of a competition,
    // go on after the page is hidden.
    countdowns_.Stop();
    tooltip_.Hide();
    frame_.Hide();
    host_.RefreshBarVisibility();
}

void CompetitionMailboxOverlayPresenter::RebuildList() {
    page_.rows.DestroyChildren();
    // The service's list is copied and the copy sorted, so the service keeps the server's order.
    const auto items = MailboxFormat::OrderNewestFirst(CompetitionMailboxService::ActiveItems());
    if (items.empty()) CreateDimLabel(page_.rows, "Empty", TextKey("messages.empty"), frame_.Metrics());
    for (const auto& item : items) CreateCompetitionRow(item);
    // The previous routine works on its own older items but finds rows by the same names, so it
    // has to end before the new one starts; otherwise two of them would write to the same labels.
    countdowns_.Stop();
    countdowns_ = routines_.Start(FollowCountdownsRoutine(items));
}

// Takes the items by value because the routine outlives the call and the service may replace its
// list during a wait. Sleeps until the earliest moment at which one of the texts changes, rewrites
// what differs, and ends once no item has a countdown left.
Routine<> CompetitionMailboxOverlayPresenter::FollowCountdownsRoutine(
    std::vector<CompetitionApi::ActiveCompetition> items) {
    // Also true for a competition without an end, which has no countdown to follow and so drops
    // out before the loop.
    const auto hasEnded = [](const CompetitionApi::ActiveCompetition& item) {
        return !MailboxFormat::UntilCountdownChanges(item, Now::Utc());
    };
    // Those whose time had run out already when the rows were built are not waited for.
    std::erase_if(items, hasEnded);
    while (!items.empty()) {
        // With 90,500 ms and 30,000 ms left, the items ask for 30,501 and 30,001 ms, so the
        // routine sleeps 30.001 s. The clock is read anew for each item, so one may run out just
        // after the check; it counts as 0 and is dealt with at once.
        UnixMs wait = std::numeric_limits<UnixMs>::max();
        for (const auto& item : items) {
            wait = std::min(wait, MailboxFormat::UntilCountdownChanges(item, Now::Utc()).value_or(0));
        }
        // The cast keeps the milliseconds. Whole seconds would wake the routine shortly before the
        // text changes.
        co_await WaitSeconds(static_cast<double>(wait) / kMsPerSecond);
        for (const auto& item : items) {
            SceneObject* detail = page_.rows.Find(RowName(item) + "/TextCol/Detail");
            // A row without detail text has no such label.
            if (detail == nullptr) continue;
            const std::string text = MailboxFormat::FormatDetailLine(item, Now::Utc());
            if (detail->Get<Label>()->Text() != text) detail->Get<Label>()->SetText(text);
        }
        // A competition whose time has run out would go on reading that a minute is left: the server is asked for
        // the list again, which rebuilds the rows without it. Until it answers, the others count on.
        if (std::erase_if(items, hasEnded) > 0 && IsVisible()) {
            // Started by itself, since awaiting it would hold up the other countdowns until the
            // server answers. The ended items are erased before visibility is looked at, so they
            // leave the list on a hidden page too; if they stayed, their wait of 0 would keep the
            // loop from ever sleeping.
            routines_.Start(CompetitionSessionController::RefreshUiRoutine());
        }
    }
}

void CompetitionMailboxOverlayPresenter::CreateCompetitionRow(const CompetitionApi::ActiveCompetition& item) {
    // `onClick` copies the id, because the button lives longer than the list that `item` belongs
    // to.
    const PrizeRow content{
        .title = MailboxFormat::FormatTitleLine(item),
        .detail = MailboxFormat::FormatDetailLine(item, Now::Utc()),
        .prizeImageUrl = MailboxFormat::PrizeImageUrl(item),
        .prizeCode = item.prize_collectible_code,
        .background = MailboxFormat::GetRowBackgroundColor(item),
        .onClick = [this, id = item.id] { StartCompetition(id); },
    };
    SceneObject& row = CreatePrizeRow(page_.rows, RowName(item), content, frame_.Metrics());
    // `CreatePrizeRow` adds a button to every row, so the pointer is not checked.
    frame_.Scope().RegisterFocusable(*row.Get<Button>());
    // An id of 0 means that there is no tournament to open.
    if (item.tournament_id > 0) CreateGearButton(row, item.tournament_id);
}

void CompetitionMailboxOverlayPresenter::CreateGearButton(SceneObject& row, int tournamentId) {
    const float side = CompetitionMailboxOverlayLayout::RowControlSize(frame_.Metrics());
    SceneObject& button = row.AddChild("TournamentGear");
    button.Add<LayoutSizes>().SetFixedWidth(side).SetFixedHeight(side);
    button.Add<Image>(kGearBackground).SetCornerRadius(TarvoUiTheme::ButtonCornerRadiusLarge);
    frame_.Scope().RegisterFocusable(
        button.Add<Button>([this, tournamentId] { host_.OpenTournamentDetail(tournamentId); }));

    SceneObject& gear = button.AddChild("Gear");
    // A side of 50 gives an inset of 7 at each edge and leaves 36 for the gear.
    gear.Rect().Stretch(Insets::All(kGearInset * side));
    // Lets hits through to the button beneath, which has the click and the tooltip.
    gear.Add<Image>(TarvoGearIcon::GetSprite(kGearPixels), TarvoUiTheme::ButtonText).SetTakesHits(false);

    // Makes a listener for a given duration. The listener copies `seconds`, which ends with this
    // call, and refers to the button, which carries the listener itself.
    const auto showTooltipFor = [this, &button](double seconds) {
        return [this, &button, seconds](const PointerEvent&) {
            tooltip_.Show(TextKey("messages.tournament_settings_tooltip"), button, TooltipPlace::Above, seconds);
        };
    };
    auto& pointer = button.Add<PointerEvents>();
    pointer.entered.Listen(showTooltipFor(kHoverTooltipSeconds));
    pointer.pressed.Listen(showTooltipFor(kPressTooltipSeconds));
    pointer.exited.Listen([this](const PointerEvent&) { tooltip_.Hide(); });
}

void CompetitionMailboxOverlayPresenter::StartCompetition(int competitionId) {
    // Offline, the tap has no effect and the page stays open.
    if (!HaldenConnectivityService::IsOnline()) return;
    host_.AbortTutorial();
    Hide();
    routines_.Start(competitionController_.StartCompetitionRoutine(competitionId));
}

}  // namespace vintaro
