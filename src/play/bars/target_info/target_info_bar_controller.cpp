/*
 * Switches the band between the player's face and the creator's, according to the game mode.
 * RefreshMode picks the face and fills just that one, so it has to run again whenever the mode
 * changes. The target chip can also be refreshed alone, and checks the mode for itself.
 */
#include "play/bars/target_info/target_info_bar_controller.h"

#include "play/game_controller_script.h"
#include "scene/image.h"
#include "scene/scene_object.h"
#include "settings/field_background_config.h"
#include "settings/game_settings.h"
#include "ui/metrics/virtual_screen_layout.h"

namespace vintaro {
namespace {

/// Keeps the editor's controls clear of the board and of the edges of the screen.
constexpr Insets kEditorInsets = Insets::Of(10, 4);

}  // namespace

TargetInfoBarController::TargetInfoBarController(SceneObject& object, SceneObject& overlayRoot,
                                                 GameControllerScript& game, BarsHost& host)
    : Component(object),
      game_(game),
      background_(object.Add<Image>().SetTakesHits(false)),
      playerRoot_(object.AddChild("PlayerRoot")),
      editorRoot_(object.AddChild("EditorRoot")),
      targetChip_(playerRoot_),
      playerCaptions_(playerRoot_, game),
      creatorWidgets_(editorRoot_, overlayRoot, game, host) {
    // The constructor places the bar but fills nothing; the contents come with the first
    // RefreshMode.
    editorRoot_.Rect().Stretch(kEditorInsets);
    ApplyLayout();
}

void TargetInfoBarController::ApplyLayout() {
    VirtualScreenUiLayout::ApplyHorizontalBounds(Object(), GameSettings::TargetInfoBarFromYPercent / 100,
                                                 GameSettings::TargetInfoBarToYPercent / 100);
}

// The chip's sizes are computed from those of the bar, so the bar must have its new bounds first.
void TargetInfoBarController::OnScreenResized() {
    ApplyLayout();
    RefreshTargetChip();
}

// Both faces drop what belonged to the old game, whichever is visible, before the visible one is
// filled from the new game.
void TargetInfoBarController::OnGameChanged() {
    playerCaptions_.HideTooltip();
    creatorWidgets_.OnGameChanged();
    RefreshMode();
}

void TargetInfoBarController::RefreshMode() {
    using namespace FieldBackgroundConfig;
    const GameModeType mode = game_.GameMode();
    background_.SetColor(GetPlayFieldColor(ResolveVisualSessionMode(mode, game_.CurrentFieldSessionMode())));
    playerRoot_.SetActive(IsPlayLikeMode(mode));
    editorRoot_.SetActive(!IsPlayLikeMode(mode));

    if (IsPlayLikeMode(mode)) {
        playerCaptions_.Refresh();
        RefreshTargetChip();
    } else {
        creatorWidgets_.Refresh();
    }
}

void TargetInfoBarController::RefreshTargetChip() {
    // Checked here and not left to RefreshMode, because a change of targets calls this directly,
    // in the editor too.
    if (game_.GameMode() == GameModeType::Vozerirov) {
        targetChip_.Refresh(game_.MyGameLogic());
    } else {
        targetChip_.Hide();
    }
}

}  // namespace vintaro
