// The About page: version, legal links, guide and credits in one scrollable text.
#pragma once

#include "scene/component.h"

namespace vintaro {

class Label;
class OverlayFrame;

class AboutOverlayController final : public Component {
public:
    static constexpr int kSortingOrder = 300;

    /// The overlay on the child "AboutOverlay" of `parent`, built hidden on first use.
    static AboutOverlayController& EnsureBuilt(SceneObject& parent);

    explicit AboutOverlayController(SceneObject& object);

    void Show();
    void Hide();
    bool IsShown() const;
    /// Runs by itself after a change of language.
    void RefreshLocalizedLabels();

private:
    OverlayFrame& frame_;
    Label& titleLabel_;
    Label& bodyLabel_;
};

}  // namespace vintaro
