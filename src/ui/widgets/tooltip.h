// A short note beside a control, which goes away by itself. One tooltip can serve many controls, one at a time.
#pragma once

#include <string>

#include "scene/component.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Label;

/// Light for the bars of the play screen, Dark for dialogs.
enum class TooltipLook { Light, Dark };

/// Below the control and flush with its left or right edge, or centred above it. It never leaves the column.
enum class TooltipPlace { BelowLeft, BelowRight, Above };

/// Takes no hits, sizes itself to its text, follows its control, and closes when either is hidden.
class Tooltip final : public Component {
public:
    static constexpr double kDefaultSeconds = 4;

    /// Hidden. It is drawn above the other children of `parent`; add a Canvas to its object for another order.
    static Tooltip& Create(SceneObject& parent, std::string name, TooltipLook look = TooltipLook::Light);

    Tooltip(SceneObject& object, TooltipLook look);

    void Show(Caption text, SceneObject& anchor, TooltipPlace place = TooltipPlace::BelowLeft,
              double seconds = kDefaultSeconds);
    /// Hides it when it is shown for this anchor, and else shows it.
    void Toggle(Caption text, SceneObject& anchor, TooltipPlace place = TooltipPlace::BelowLeft);
    void Hide();

    bool IsShown() const;
    bool IsShownFor(const SceneObject& anchor) const;

private:
    void OnDisable() override { anchor_ = nullptr; }
    void LateTick() override;
    void Place();

    Label& label_;
    Weak<SceneObject> anchor_;
    TooltipPlace place_ = TooltipPlace::BelowLeft;
    double hideAt_ = 0;
};

}  // namespace vintaro
