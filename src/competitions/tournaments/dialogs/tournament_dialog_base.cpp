/*
 * Shows a dialog by way of one overlay frame, which is built at the first opening and only hidden
 * and shown after that. OpenDialog wipes the state of the previous opening. RebuildBody fills the
 * scrolling body when the frame reports a new layout, when the language changes, or when a derived
 * dialog asks for it. The status line holds one message at a time, and two fields remember whether
 * an edit may take that message back.
 */
#include "competitions/tournaments/dialogs/tournament_dialog_base.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "competitions/tournaments/dialogs/dialog_body_builder.h"
#include "competitions/tournaments/tournament_format.h"
#include "competitions/tournaments/tournament_ui.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/status_line.h"

namespace vintaro {

using namespace TarvoDialogScaffold;

namespace {

/// Hands the selection from a control of the old body to the one that takes its place, so that a player at the
/// keyboard need not tab there again, and one who is typing goes on where the caret was.
class SelectionKeeper {
public:
    // Must run before the old body is destroyed, because it reads the selected control itself.
    // With no selection the path stays empty.
    explicit SelectionKeeper(SceneObject& body) : body_(body) {
        const std::vector<Control*> controls = body.GetAllInChildren<Control>();
        const auto selected = std::ranges::find_if(controls, &Control::IsSelected);
        if (selected == controls.end()) return;
        index_ = static_cast<size_t>(selected - controls.begin());
        path_ = (*selected)->Object().Path();
        if (const TextInput* field = (*selected)->Object().Get<TextInput>()) {
            edit_ = {field->SelectionAnchor(), field->CaretPosition()};
        }
    }

    // Both position and path must match, so that a body with other controls does not get a
    // selection in the wrong place. If the fourth control was selected, the index is 3, and a new
    // body of three controls is left without a selection.
    void Restore() const {
        const std::vector<Control*> controls = body_.GetAllInChildren<Control>();
        if (index_ >= controls.size() || controls[index_]->Object().Path() != path_) return;
        TextInput* field = controls[index_]->Object().Get<TextInput>();
        if (field != nullptr && edit_) {
            field->BeginEditingAt(edit_->first, edit_->second);
        } else {
            controls[index_]->Select();
        }
    }

private:
    // The container outlives the rebuild; only its children are replaced.
    SceneObject& body_;
    size_t index_ = 0;
    /// Empty when there is nothing to restore.
    std::string path_;
    /// The selection's anchor and caret in a text field. Selecting the field afresh would select all its text.
    std::optional<std::pair<int, int>> edit_;
};

}  // namespace

TournamentDialogBase::TournamentDialogBase(TournamentUi& ui, std::string rootName, int sortingOrder)
    : ui_(ui), rootName_(std::move(rootName)), sortingOrder_(sortingOrder) {}

bool TournamentDialogBase::IsOpen() const {
    return frame_ && frame_->Object().IsActive();
}

void TournamentDialogBase::OpenDialog() {
    if (!frame_) Build();
    // Makes the tickets of earlier openings stale. Dropping the busy handle next lets this opening
    // start its own routine even if an old one is still waiting for an answer.
    openings_.Renew();
    busyWith_ = {};
    shownProblem_.reset();
    showsFieldError_ = false;
    status_->Clear();
    // Hidden first, so that a dialog that is open already takes the keyboard back.
    frame_->Hide();
    frame_->Show();
    bodyScroll_->SetOffset({});
    ui_.NotifyOpened(*this);
}

void TournamentDialogBase::Close() {
    // Keeps a second call from notifying the owner twice. Closing does not renew the ticket, so a
    // routine can close its dialog and still tell afterwards whether it has been opened again.
    if (!IsOpen()) return;
    frame_->Hide();
    ui_.NotifyClosed(*this);
}

void TournamentDialogBase::OnEscape() {
    // The first press takes away an invite QR code if one is showing, and only the next one closes
    // the dialog.
    if (!ui_.HideInviteQr()) Close();
}

void TournamentDialogBase::Build() {
    frame_ = OverlayFrame::Create(ui_.Parent(), rootName_,
                                  {.kind = OverlayKind::StackedPage,
                                   .sortOrder = sortingOrder_,
                                   .panelName = rootName_ + "Panel",
                                   .onCancel = [this] { OnEscape(); }});
    SceneObject& panel = frame_->Panel();
    const DialogLayoutMetrics& metrics = frame_->Metrics();

    title_ = CreateTitle(panel, "Title", "", metrics).SetWrapping(false).SetOverflow(TextOverflow::Ellipsis);

    SceneObject& scrollHost = panel.AddChild("ScrollHost");
    scrollHost.Add<LayoutSizes>().SetFlexibleHeight(1);
    bodyScroll_ = CreateScrollArea(scrollHost, metrics, rootName_ + "Scroll", ScrollPadding::Bare).ScrollView;

    status_ = StatusLine::Create(panel, "Status", metrics);
    footer_ = CreateButtonRow(panel, "Footer", metrics);
    // Comes after the footer row exists, since AddFooterButton puts its buttons there.
    BuildFooter();

    frame_->laidOut.Listen(*this, [this](const DialogLayoutMetrics&) { RebuildBody(); });
    HexLocalization::LanguageChanged().Listen(*this, [this] { RebuildBody(); });
}

void TournamentDialogBase::RebuildBody() {
    if (!IsOpen()) return;
    title_->SetText(Title());

    SceneObject& content = bodyScroll_->Content();
    // Has to be made before the children are destroyed, and is used once the new ones are in
    // place.
    const SelectionKeeper selection(content);
    content.DestroyChildren();

    // The registered controls of the old body are gone. The scroll view and the footer buttons
    // survive a rebuild, so they are registered again by hand.
    Scope().ClearRegistrations();
    Scope().RegisterScrollView(*bodyScroll_);
    for (Button* button : footer_->GetAllInChildren<Button>()) Scope().RegisterFocusable(*button);

    DialogBodyBuilder body(content, frame_->Metrics(), Scope(), [this] { OnEdited(); });
    BuildBody(body);
    selection.Restore();
    RecheckProblem();
}

void TournamentDialogBase::SetStatus(Caption text) {
    shownProblem_.reset();
    showsFieldError_ = false;
    status_->Show(std::move(text), StatusTone::Dim);
}

void TournamentDialogBase::SetError(Caption text) {
    shownProblem_.reset();
    showsFieldError_ = false;
    status_->Show(std::move(text), StatusTone::Error);
}

bool TournamentDialogBase::ShowProblem() {
    const std::vector<std::string_view> problems = Problems();
    if (problems.empty()) return false;
    SetError(TextKey(problems.front()));
    // Set after SetError, which resets it.
    shownProblem_ = std::string(problems.front());
    return true;
}

void TournamentDialogBase::SetFieldError(Caption text) {
    SetError(std::move(text));
    // Raised after SetError, which lowers it.
    showsFieldError_ = true;
}

void TournamentDialogBase::OnEdited() {
    if (std::exchange(showsFieldError_, false)) status_->Clear();
    RecheckProblem();
}

void TournamentDialogBase::RecheckProblem() {
    // The shown problem stays while it is anywhere in the list, not just at its front. Once it is
    // solved the line is cleared, even if other problems remain; those appear at the next
    // ShowProblem.
    if (!shownProblem_ || std::ranges::count(Problems(), *shownProblem_) > 0) return;
    shownProblem_.reset();
    status_->Clear();
}

void TournamentDialogBase::SetError(const ApiResult& failure) {
    SetError(TournamentFormat::ApiErrorText(failure));
}

void TournamentDialogBase::Run(Routine<> routine) {
    routines_.Start(std::move(routine));
}

void TournamentDialogBase::RunUnlessBusy(Routine<> routine) {
    if (!busyWith_.IsRunning()) busyWith_ = routines_.Start(std::move(routine));
}

Button& TournamentDialogBase::AddFooterButton(std::string_view key, std::function<void()> onClick) {
    return CreateActionButton(*footer_, "FooterButton", TextKey(key), std::move(onClick), frame_->Metrics());
}

Button& TournamentDialogBase::AddCloseButton(std::string_view key) {
    return AddFooterButton(key, [this] { Close(); });
}

SceneObject& TournamentDialogBase::Root() const {
    return frame_->Object();
}

TarvoDialogInputScope& TournamentDialogBase::Scope() const {
    return frame_->Scope();
}

}  // namespace vintaro
