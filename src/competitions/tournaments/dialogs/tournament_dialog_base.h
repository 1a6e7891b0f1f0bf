// The frame that all tournament dialogs share: a title, a scrolling body, a status line and a row of buttons. A dialog
// keeps its data and describes its body, which is built anew whenever the data, the screen size or the language change.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/routine.h"
#include "base/ticket.h"
#include "base/weak.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Button;
class DialogBodyBuilder;
class Label;
class OverlayFrame;
class SceneObject;
class ScrollView;
class StatusLine;
class TarvoDialogInputScope;
class TournamentUi;
struct ApiResult;

class TournamentDialogBase : public Trackable {
public:
    TournamentDialogBase(const TournamentDialogBase&) = delete;
    TournamentDialogBase& operator=(const TournamentDialogBase&) = delete;
    virtual ~TournamentDialogBase() = default;

    bool IsOpen() const;
    /// Requests that are under way go on.
    void Close();

protected:
    /// Builds nothing before the first opening.
    TournamentDialogBase(TournamentUi& ui, std::string rootName, int sortingOrder);

    /// Begins a new opening, also when the dialog is open already.
    void OpenDialog();
    /// Stale once the dialog has been opened again. An answer that finds it so must leave the dialog alone.
    Ticket Opening() const { return openings_.Current(); }
    /// Also sets the title. Does nothing while the dialog is closed.
    void RebuildBody();

    void SetStatus(Caption text);
    void SetError(Caption text);
    void SetError(const ApiResult& failure);
    /// An error about what the player typed or chose, which goes at the next edit in the body.
    void SetFieldError(Caption text);
    /// Shows the first of `Problems()` as an error, if there is one. It goes by itself as soon as the player has set
    /// what it asks for: the problems are asked again after every edit in the body and every rebuild.
    bool ShowProblem();

    void Run(Routine<> routine);
    /// Drops the routine while an earlier one that was started this way in the same opening is still running.
    void RunUnlessBusy(Routine<> routine);

    Button& AddFooterButton(std::string_view key, std::function<void()> onClick);
    Button& AddCloseButton(std::string_view key);

    TournamentUi& Ui() const { return ui_; }
    SceneObject& Root() const;
    TarvoDialogInputScope& Scope() const;

private:
    virtual std::string Title() const = 0;
    virtual void BuildBody(DialogBodyBuilder& body) = 0;
    /// Once, when the dialog is first opened.
    virtual void BuildFooter() = 0;
    /// Text keys of the reasons why the dialog's data cannot be sent yet.
    virtual std::vector<std::string_view> Problems() const { return {}; }

    /// Takes back the problem shown once it no longer holds.
    void RecheckProblem();
    void OnEdited();

    void Build();
    void OnEscape();

    TournamentUi& ui_;
    std::string rootName_;
    int sortingOrder_;
    Weak<OverlayFrame> frame_;
    Weak<Label> title_;
    Weak<ScrollView> bodyScroll_;
    Weak<StatusLine> status_;
    Weak<SceneObject> footer_;
    /// The key of the problem that the status line shows.
    std::optional<std::string> shownProblem_;
    /// The status line shows an error of SetFieldError.
    bool showsFieldError_ = false;
    TicketSource openings_;
    RoutineHandle busyWith_;
    RoutineHost routines_;
};

}  // namespace vintaro
