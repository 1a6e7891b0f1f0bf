// What the player sees and hears on reaching a target and on winning: animation, fanfare and the new-game bar.
#pragma once

#include <functional>
#include <memory>

namespace vintaro {

class EndOfGameCOR;
class EndOfGameOverlayController;
class FieldScript;
class Firework;
class GameAudioController;
class GameSeries;
class PlayField;
class SceneObject;
struct GameWin;
struct SolutionPath;

class EndOfGameDisplay {
public:
    /// The bar becomes the child "EndOfGameOverlay" of `overlayParent`, and its button calls `onNewGame`.
    EndOfGameDisplay(PlayField& playField, GameAudioController& audio, SceneObject& overlayParent,
                     std::function<void()> onNewGame);

    void ShowTargetReached(const SolutionPath& path);
    /// `series` is what the game belongs to, or null. A series moves on by itself, so its wins are shown more briefly.
    void ShowWin(const GameWin& win, const GameSeries* series);

    /// Gives the board its own colours back and closes the bar. The fanfare plays on.
    void Stop();
    /// The firework does not come back with the play screen.
    void HideFirework();

    EndOfGameOverlayController& Overlay() const { return overlay_; }

private:
    void Play(std::shared_ptr<EndOfGameCOR> animation);
    void StopAnimation();

    FieldScript& field_;
    GameAudioController& audio_;
    Firework& firework_;
    EndOfGameOverlayController& overlay_;
    std::shared_ptr<EndOfGameCOR> animation_;
};

}  // namespace vintaro
