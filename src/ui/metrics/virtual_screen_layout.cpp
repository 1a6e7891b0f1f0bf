/*
 * Reads the current screen's column and hands it on, as anchor fractions for interface objects and
 * as world corners for sprites. Nothing here follows later changes of the screen, so callers must
 * apply it again.
 */
#include "ui/metrics/virtual_screen_layout.h"

#include "scene/camera.h"
#include "scene/scene_object.h"

namespace vintaro {

void VirtualScreenUiLayout::ApplyHorizontalBounds(SceneObject& object, float anchorMinY, float anchorMaxY,
                                                  float minimalYXRatioPercent) {
    const VirtualScreenRect column = VirtualScreen::ComputeCurrent(minimalYXRatioPercent);
    object.Rect().Span({column.NormalizedLeft(), anchorMinY}, {column.NormalizedRight(), anchorMaxY});
}

void VirtualScreenWorldLayout::FitSpriteToVirtualScreen(SceneObject& target, float minimalYXRatioPercent) {
    const VirtualScreenRect column = VirtualScreen::ComputeCurrent(minimalYXRatioPercent);
    const Rect area = Rect::FromCorners(Camera::ScreenToWorld({column.Left, column.Bottom}),
                                        Camera::ScreenToWorld({column.Right, column.Top}));
    // The scale is local, so a scaled parent would make the sprite miss the column's size.
    target.SetWorldPosition(area.Center()).SetLocalScale(area.Size());
}

}  // namespace vintaro
