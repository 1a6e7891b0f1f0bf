/*
 * Builds a bar with one button across the bottom of the screen and shows or hides it by switching
 * the component's own object. The constructor only makes the parts; their anchors, offsets and
 * font size are set by the layout step, which runs on each Show and again when the screen is
 * resized.
 */
#include "play/end_of_game/end_of_game_overlay_controller.h"

#include <utility>

#include "scene/button.h"
#include "scene/image.h"
#include "scene/scene_object.h"
#include "ui/input/tarvo_dialog_input_scope.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/metrics/virtual_screen_layout.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {

using namespace TarvoDialogScaffold;

namespace {

constexpr int kSortOrder = 50;

}  // namespace

// Members are initialised in the order of their declaration, and the button needs both the bar and
// the input scope, so those must stay declared before it.
EndOfGameOverlayController::EndOfGameOverlayController(SceneObject& object, std::function<void()> onNewGameClicked)
    : Component(object),
      contentRoot_(object.AddChild("VirtualScreenEndOfGameContent")),
      inputScope_(EnsureInputScope(contentRoot_)),
      bottomBar_(contentRoot_.AddChild("BottomBar")),
      newGameButton_(CreateActionButton(bottomBar_, "NewGame", TextKey("overlay.new_game"), std::move(onNewGameClicked),
                                        DialogLayoutMetrics::Compute(), &inputScope_)) {
    EnsureOverlayCanvas(object, kSortOrder);
    bottomBar_.Add<Image>(TarvoUiTheme::PanelBackgroundSemiTransparent);
    inputScope_.SetFirstFocus(newGameButton_);
}

void EndOfGameOverlayController::Show() {
    Object().SetActive(true);
    ApplyVirtualScreenLayout();
    inputScope_.Activate();
}

void EndOfGameOverlayController::Hide() {
    Object().SetActive(false);
}

void EndOfGameOverlayController::ApplyVirtualScreenLayout() {
    const DialogLayoutMetrics metrics = DialogLayoutMetrics::Compute();
    // Leaves room for spacing above and below: a button of 100 with a spacing of 10 makes a bar of
    // 120, and the insets of the button take it back to 100.
    const float barHeight = metrics.ButtonHeight + 2 * metrics.Spacing;

    VirtualScreenUiLayout::ApplyHorizontalBounds(contentRoot_, 0, 1);
    bottomBar_.Rect().SetAnchors({0, 0}, {1, 0});
    bottomBar_.Rect().SetOffsets({0, metrics.PanelPaddingBottom}, {0, metrics.PanelPaddingBottom + barHeight});
    MobileUiFontScale::ApplyMenuActionButton(newGameButton_, metrics);
    newGameButton_.Object().Rect().Stretch(Insets::All(metrics.Spacing));
}

}  // namespace vintaro
