// Fits scene objects to the column of the virtual screen.
#pragma once

#include "scene/component.h"
#include "ui/metrics/virtual_screen.h"

namespace vintaro {

class SceneObject;

namespace VirtualScreenUiLayout {

/// Spans the column between two fractions of the height. The object's parent must cover the screen.
void ApplyHorizontalBounds(SceneObject& object, float anchorMinY, float anchorMaxY,
                           float minimalYXRatioPercent = VirtualScreen::MinimalYXRatioPercent());

}  // namespace VirtualScreenUiLayout

/// Keeps its object spanning the column over the full height while it is shown, for what is placed by fractions of
/// the screen and must stay out of the side margins of a wide one.
class ColumnSpan final : public Component {
public:
    using Component::Component;

private:
    void OnEnable() override { Apply(); }
    void OnScreenResized() override { Apply(); }
    void Apply() { VirtualScreenUiLayout::ApplyHorizontalBounds(Object(), 0, 1); }
};

namespace VirtualScreenWorldLayout {

/// Moves and scales a world sprite of one unit so that it covers the column.
void FitSpriteToVirtualScreen(SceneObject& target,
                              float minimalYXRatioPercent = VirtualScreen::MinimalYXRatioPercent());

}  // namespace VirtualScreenWorldLayout

}  // namespace vintaro
