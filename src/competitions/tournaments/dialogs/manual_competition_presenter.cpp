/*
 * Collects a title, a duration and a numbered choice of saved files, and sends them as a new
 * competition of the tournament given to `Open`. The choice lives in `selection_`, from which the
 * body draws its rows and the count in its heading, so a successful toggle rebuilds the body.
 * Creating reads the chosen games first and then waits for the server, with a ticket to tell
 * whether the dialog is still in the same opening.
 */
#include "competitions/tournaments/dialogs/manual_competition_presenter.h"

#include "competitions/tournaments/dialogs/dialog_body_builder.h"
#include "competitions/tournaments/dialogs/tournament_detail_presenter.h"
#include "competitions/tournaments/tournament_api.h"
#include "competitions/tournaments/tournament_format.h"
#include "competitions/tournaments/tournament_ui.h"
#include "scene/label.h"

namespace vintaro {

namespace {

constexpr int kMaxTitleLength = 128;

}  // namespace

ManualCompetitionPresenter::ManualCompetitionPresenter(TournamentUi& ui)
    : TournamentDialogBase(ui, "ManualCompetitionRoot", TournamentUi::ManualSortingOrder) {}

void ManualCompetitionPresenter::Open(const TournamentApi::Tournament& tournament) {
    // Kept as a copy, since the caller's record may be replaced by a reload while this dialog is
    // open.
    tournament_ = tournament;
    title_.clear();
    selection_.Reset();
    OpenDialog();
}

std::string ManualCompetitionPresenter::Title() const {
    return HexLocalization::Get("tournament.manual.title");
}

void ManualCompetitionPresenter::BuildFooter() {
    AddFooterButton("tournament.manual.create", [this] { RunUnlessBusy(CreateRoutine()); });
    AddCloseButton("tournament.cancel");
}

void ManualCompetitionPresenter::BuildBody(DialogBodyBuilder& body) {
    body.AddText(tournament_.name).SetBold();
    body.AddTextField("tournament.manual.name", title_, kMaxTitleLength,
                      [this](const std::string& text) { title_ = text; });

    std::vector<std::string> durations;
    durations.reserve(TournamentFormat::ManualDurationHours.size());
    for (const int hours : TournamentFormat::ManualDurationHours) {
        durations.push_back(TournamentFormat::DurationLabel(hours));
    }
    // The options stand in the order of `ManualDurationHours`, so the chosen index can look up the
    // hours directly in `CreateRoutine`.
    body.AddDropdown("tournament.manual.duration", std::move(durations), durationIndex_,
                     [this](int index) { durationIndex_ = index; });

    body.AddSectionTitle(HexLocalization::Format(
        "tournament.manual.games", {{"count", selection_.ChosenCount()}, {"max", SavedGameSelection::kMaxFiles}}));
    if (selection_.Files().empty()) body.AddKeyText("tournament.manual.no_games");
    for (const SavedItem& file : selection_.Files()) AddFile(body, file);
}

void ManualCompetitionPresenter::AddFile(DialogBodyBuilder& body, const SavedItem& file) {
    const std::optional<int> number = selection_.NumberOf(file.Path);
    // A list "Endings" of 12 tasks, chosen second, reads "2.  Endings (12)"; unchosen, it reads
    // "Endings (12)".
    std::string text = number ? std::to_string(*number) + ".  " + file.Label : file.Label;
    if (file.IsList && file.TaskCount > 0) text += " (" + std::to_string(file.TaskCount) + ")";
    body.AddListRow({.title = std::move(text),
                     .onClick = [this, path = file.Path] { Toggle(path); },
                     .background = number ? ListRow::kMarked : ListRow::kPlain});
}

void ManualCompetitionPresenter::Toggle(const std::string& path) {
    // A refused toggle shows the limit and skips the rebuild.
    if (!selection_.Toggle(path)) {
        SetError(TextKey("tournament.manual.too_many", {{"max", SavedGameSelection::kMaxFiles}}));
        return;
    }
    // There is a number only if the file has just been chosen. Taking one out leaves the status
    // line as it is.
    if (selection_.NumberOf(path)) SetStatus("");
    RebuildBody();
}

Routine<> ManualCompetitionPresenter::CreateRoutine() {
    // Read before anything is sent, so a game that cannot be read ends the attempt without a
    // request.
    const auto games = selection_.ReadGames();
    if (!games) {
        SetError(games.Error());
        co_return;
    }
    // Taken before the wait, during which the player may close the dialog or open it for another
    // tournament.
    const Ticket opening = Opening();
    const int hours = TournamentFormat::ManualDurationHours.at(static_cast<size_t>(durationIndex_));
    SetStatus(TextKey("tournament.saving"));
    const ApiResult result = co_await TournamentApi::CreateManualCompetition(tournament_.id, title_, hours, *games);
    if (!result.Success) {
        if (opening.IsCurrent()) SetError(result);
        co_return;
    }

    if (opening.IsCurrent()) Close();
    // Runs even if the dialog was left in the meantime, because the competition now exists on the
    // server.
    co_await Ui().RefreshCompetitionsRoutine();
    if (opening.IsCurrent()) Ui().Detail().Reload();
}

}  // namespace vintaro
