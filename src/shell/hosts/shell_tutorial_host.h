// Stands between the tutorial session and the play screen, and speaks for each to the other.
#pragma once

#include "play/play_host.h"
#include "tutorial/tutorial_host.h"

namespace vintaro {

class DispatcherScript;
class TutorialSessionController;

// TutorialHost is a public base, but TutorialGuide is a private one: code outside cannot turn this
// host into a guide, and the constructor gives that view to the game controller itself.
class ShellTutorialHost final : public TutorialHost, private TutorialGuide {
public:
    explicit ShellTutorialHost(DispatcherScript& dispatcher);

    // The session can be changed through the result even though the method is const, since a const
    // object does not make its reference members const.
    TutorialSessionController& Session() const { return session_; }

    SceneObject& MenuCanvas() override;
    FieldScript& PlayField() override;
    SwipePointer Pointer() const override;
    void FocusCell(CellIndex cell) override;
    void ClearPlayFieldFocus() override;
    void SetFocusLensVisible(bool visible) override;
    void ForceTutorialRepresentation(const std::string& code) override;
    void ApplyTutorialMode(const std::string& mode) override;
    void BeginTutorialMusic(const std::string& kind, bool cyclic) override;
    void EndTutorialMusic(const std::string& kind) override;
    void SetBarsHidden(bool hidden) override;
    void SetPlayFieldUserGesturesAllowed(bool allowed) override;
    void RefreshPlayFieldFromSettings() override;
    void OnTutorialFinished() override;

private:
    // Being private, these four answers are reached through the TutorialGuide interface, not
    // through the host.
    bool IsActive() const override;
    bool AllowsEditingCell(CellIndex cell) const override;
    std::optional<CellIndex> TryGetRecValTarget() const override;
    void NotifyCellCommitted(CellIndex cell, const std::string& text) override;

    DispatcherScript& dispatcher_;
    // A component added to the dispatcher's object, not owned here. It is declared after
    // `dispatcher_`, which is therefore bound first.
    TutorialSessionController& session_;
};

}  // namespace vintaro
