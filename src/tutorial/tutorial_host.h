// What a tutorial run needs of the play screen and the shell.
#pragma once

#include <string>

#include "base/geometry.h"
#include "board/grid/cell_index.h"

namespace vintaro {

class FieldScript;
class SceneObject;

/// The first touch in this frame, as far as swipes care.
struct SwipePointer {
    Vec2 position;
    bool wentDown = false;
    bool wentUp = false;
    /// The board is zoomed or a second finger is involved, so this is no swipe.
    bool isOtherGesture = false;
};

class TutorialHost {
public:
    virtual ~TutorialHost() = default;

    /// The upper menu's canvas, on which the text bars, the page buttons and the notice are built.
    virtual SceneObject& MenuCanvas() = 0;
    virtual FieldScript& PlayField() = 0;
    virtual SwipePointer Pointer() const = 0;

    virtual void FocusCell(CellIndex cell) = 0;
    /// Typing that is under way ends without being committed or undone.
    virtual void ClearPlayFieldFocus() = 0;
    virtual void SetFocusLensVisible(bool visible) = 0;

    virtual void ForceTutorialRepresentation(const std::string& code) = 0;
    virtual void ApplyTutorialMode(const std::string& mode) = 0;
    virtual void BeginTutorialMusic(const std::string& kind, bool cyclic) = 0;
    /// An empty kind gives the music back to the game.
    virtual void EndTutorialMusic(const std::string& kind) = 0;

    /// The message bar and the target info bar.
    virtual void SetBarsHidden(bool hidden) = 0;
    virtual void SetPlayFieldUserGesturesAllowed(bool allowed) = 0;
    virtual void RefreshPlayFieldFromSettings() = 0;

    /// The program ran to its end and the run has stopped: time for an ordinary game.
    virtual void OnTutorialFinished() = 0;
};

}  // namespace vintaro
