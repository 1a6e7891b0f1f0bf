/*
 * Shows the tournaments under one chosen filter, with a button on active rows to subscribe or
 * unsubscribe. Opening the dialog or picking another filter starts a load, which draws the body
 * once in its loading state and again when its answer arrives. The body is drawn from the filter
 * index, the loading flag and the items, so a change to one of these shows only after a rebuild.
 */
#include "competitions/tournaments/dialogs/tournament_list_presenter.h"

#include <array>

#include "competitions/tournaments/dialogs/dialog_body_builder.h"
#include "competitions/tournaments/dialogs/tournament_editor_presenter.h"
#include "competitions/tournaments/dialogs/tournament_join_presenter.h"
#include "competitions/tournaments/tournament_api.h"
#include "competitions/tournaments/tournament_format.h"
#include "competitions/tournaments/tournament_ui.h"

namespace vintaro {

namespace {

struct Filter {
    std::string_view value;
    std::string_view labelKey;
};

/// The last one needs an account.
constexpr std::array kFilters{
    Filter{TournamentApi::FilterAll, "tournament.filter.all"},
    Filter{TournamentApi::FilterSubscribed, "tournament.filter.subscribed"},
    Filter{TournamentApi::FilterUnsubscribed, "tournament.filter.unsubscribed"},
    Filter{TournamentApi::FilterMine, "tournament.filter.mine"},
};

constexpr Color kUnsubscribedBackground{0.80F, 0.82F, 0.78F};

// Dropping one from the count works only while the filter that needs an account stays last in
// kFilters. Without a login three of the four are offered, at indexes 0 to 2.
size_t OfferedFilterCount() {
    return TournamentFormat::CanCreateTournaments() ? kFilters.size() : kFilters.size() - 1;
}

}  // namespace

TournamentListPresenter::TournamentListPresenter(TournamentUi& ui)
    : TournamentDialogBase(ui, "TournamentListRoot", TournamentUi::ListSortingOrder) {}

void TournamentListPresenter::Open() {
    // The index is kept between openings. If it is 3 from a time when the player was logged in,
    // and only three filters are offered now, it goes back to 0.
    if (filterIndex_ >= OfferedFilterCount()) filterIndex_ = 0;
    // Has to come before Reload, which does nothing unless the dialog is open.
    OpenDialog();
    Reload();
}

void TournamentListPresenter::Reload() {
    if (IsOpen()) Run(LoadRoutine());
}

std::string TournamentListPresenter::Title() const {
    return HexLocalization::Get("tournament.list.title");
}

void TournamentListPresenter::BuildFooter() {
    AddFooterButton("tournament.list.join", [this] { Ui().Join().Open(); });
    AddFooterButton("tournament.list.new", [this] { OnNewTournament(); });
    AddCloseButton("dialog.close");
}

void TournamentListPresenter::BuildBody(DialogBodyBuilder& body) {
    AddFilter(body);
    // Tested first, because items_ still holds the previous answer while a load is under way.
    if (loading_) {
        body.AddKeyText("tournament.loading");
    } else if (items_.empty()) {
        body.AddKeyText("tournament.list.empty");
    } else {
        for (const TournamentApi::Tournament& tournament : items_) AddTournament(body, tournament);
    }
}

void TournamentListPresenter::AddFilter(DialogBodyBuilder& body) {
    std::vector<std::string> labels;
    labels.reserve(kFilters.size());
    for (const Filter& filter : kFilters) labels.push_back(HexLocalization::Get(filter.labelKey));
    // Cuts from the end, so that a position in the dropdown is also an index into kFilters.
    labels.resize(OfferedFilterCount());
    body.AddDropdown("", std::move(labels), static_cast<int>(filterIndex_), [this](int index) {
        filterIndex_ = static_cast<size_t>(index);
        Reload();
    });
}

void TournamentListPresenter::AddTournament(DialogBodyBuilder& body, const TournamentApi::Tournament& tournament) {
    // Copied, because the callbacks run later, when a load may have replaced items_ and the record
    // behind the reference.
    const int id = tournament.id;
    const bool subscribed = tournament.subscribed;
    ListRow row{.title = tournament.name,
                .detail = TournamentFormat::SummaryLine(tournament),
                .onClick = [this, id] { Ui().OpenDetail(id); },
                .prize = RowPrize{tournament.prize_image_url, tournament.prize_collectible_code},
                .background = subscribed ? TarvoUiTheme::ButtonBackground : kUnsubscribedBackground};
    if (tournament.active) {
        row.action = RowAction{subscribed ? "tournament.unsubscribe" : "tournament.subscribe",
                               [this, id, subscribed] { Run(SubscriptionRoutine(id, !subscribed)); }};
    }
    body.AddListRow(std::move(row));
}

void TournamentListPresenter::OnNewTournament() {
    if (TournamentFormat::CanCreateTournaments()) {
        Ui().Editor().Open();
    } else {
        SetError(TextKey("tournament.error.login_required"));
    }
}

Routine<> TournamentListPresenter::LoadRoutine() {
    const Ticket load = loads_.Renew();
    loading_ = true;
    RebuildBody();
    auto answer = co_await TournamentApi::List(kFilters.at(filterIndex_).value);
    // A later load has taken over loading_ and items_. Going on here would end its loading state
    // early and show rows of another filter.
    if (!load.IsCurrent()) co_return;

    loading_ = false;
    if (answer.record) {
        items_ = std::move(*answer.record);
        SetStatus("");
    } else {
        // Otherwise the rows of an earlier load would stand under the filter that has just failed.
        items_.clear();
        SetError(answer.result);
    }
    RebuildBody();
}

Routine<> TournamentListPresenter::SubscriptionRoutine(int tournamentId, bool subscribe) {
    // Taken before the request, so that an error is shown only if the ticket is still current
    // afterwards. A success refreshes the competitions in either case.
    const Ticket opening = Opening();
    const ApiResult result = co_await TournamentApi::SetSubscribed(tournamentId, subscribe);
    if (result.Success) {
        co_await Ui().RefreshCompetitionsRoutine();
    } else if (opening.IsCurrent()) {
        SetError(result);
    }
}

}  // namespace vintaro
