// The two bars through which a tutorial talks to the player. Touches pass through them.
#pragma once

#include <string_view>

#include "scene/component.h"

namespace vintaro {

class Label;

/// All that the bars differ in. The edges are percentages of the canvas height, from the bottom.
struct TutorialBarPlace {
    std::string_view objectName;
    float FromYPercent;
    float ToYPercent;
};

inline constexpr TutorialBarPlace kTutorialTopBar{"TutorialTextBar", 79, 91};
inline constexpr TutorialBarPlace kTutorialBottomBar{"TutorialTextBarBottom", 14, 29};

class TutorialTextBarController final : public Component {
public:
    TutorialTextBarController(SceneObject& object, const TutorialBarPlace& place);

    /// The canvas's bar at that place, built when missing; hidden either way.
    static TutorialTextBarController& EnsureOn(SceneObject& canvas, const TutorialBarPlace& place);

    /// Takes rich text.
    void ShowText(std::string_view text);
    /// The bar stays shown or hidden.
    void ClearText();
    void Show();
    /// Also empties it.
    void Hide();

private:
    void OnScreenResized() override { LayOut(); }
    void LayOut();

    TutorialBarPlace place_;
    Label& label_;
};

}  // namespace vintaro
