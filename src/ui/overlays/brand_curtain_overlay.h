// The curtain with the maker's logo, which rises at start-up and falls when the player quits.
#pragma once

#include <functional>

#include "scene/component.h"

namespace vintaro {

class Button;

class BrandCurtainOverlay final : public Component {
public:
    static constexpr int CurtainSortingOrder = 10000;

    /// The curtain on the child "BrandCurtainOverlay" of `parent`, built hidden on first use.
    static BrandCurtainOverlay& EnsureBuilt(SceneObject& parent);

    static bool IsWebPlayerRuntime();
    /// A browser plays sound only after a gesture.
    static bool ShouldWaitForWebStartGesture(bool isWebPlayer, bool audioContextRunning) {
        return isWebPlayer && !audioContextRunning;
    }

    explicit BrandCurtainOverlay(SceneObject& object);

    void ShowCovering();
    bool IsShown() const { return IsLive(); }
    /// Showing the button forgets an earlier click.
    void SetStartGameButtonVisible(bool visible);
    bool WasStartButtonClicked() const { return startButtonClicked_; }

    /// Covers the screen and waits.
    Routine<> HoldRoutine(float seconds);
    /// Ends hidden.
    Routine<> RiseRoutine(float seconds);
    /// Ends covering the screen.
    Routine<> FallRoutine(float seconds);
    static Routine<> HoldAfterFallRoutine(float seconds);
    static Routine<> WaitUntilRoutine(std::function<bool()> condition);

private:
    void Tick() override;
    /// 0 covers the screen and 1 is out of sight.
    void SetRaised(float fraction);
    Routine<> Slide(float from, float to, float seconds);

    SceneObject& curtain_;
    Button& startGameButton_;
    bool startButtonClicked_ = false;
};

}  // namespace vintaro
