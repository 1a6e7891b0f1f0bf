// The Back and Forward buttons at the edges of the screen, shown while a tutorial waits at the end of a chapter.
// In hover mode, the pointer at an edge also reveals that side's button for a while.
#pragma once

#include <array>
#include <optional>

#include "base/event.h"
#include "scene/component.h"

namespace vintaro {

class TutorialEdgeNavController final : public Component {
public:
    explicit TutorialEdgeNavController(SceneObject& object);

    /// The one below `parent`, built when missing; active and in front.
    static TutorialEdgeNavController& EnsureOn(SceneObject& parent);

    Event<> backClicked;
    Event<> forwardClicked;

    void SetHoverEnabled(bool enabled);
    void SetPersistentVisible(bool visible);
    void Hide();

private:
    struct Side {
        SceneObject& hoverZone;
        SceneObject& button;
        /// When a button revealed by hovering goes again.
        std::optional<double> hideAt;
    };
    struct SideLook;

    Side BuildSide(const SideLook& look, const Event<>& clicked);
    void Tick() override;
    void OnHover(Side& side);
    void TrackPointer();

    /// Left, then right.
    std::array<Side, 2> sides_;
    bool hoverEnabled_ = true;
    bool persistentVisible_ = false;
};

}  // namespace vintaro
