/*
 * Builds the three bars on the canvas and passes events on to them. A change of game reaches all
 * three, a change of targets or numbers goes to the target info bar, and a change of language has
 * everything read again. What covers the bars is kept as a set of reasons, which decides whether
 * the two lower ones are active.
 */
#include "play/bars/play_bars.h"

#include <utility>

#include "localization/hex_localization.h"
#include "play/bars/game_message_bar_controller.h"
#include "play/bars/target_info/target_info_bar_controller.h"
#include "play/bars/upper_menu/upper_menu_controller_script.h"
#include "play/game_controller_script.h"
#include "scene/scene_object.h"

namespace vintaro {
namespace {

// A new bar goes behind those added before it, so the order of the constructor's initialisers,
// which is that of the members in the class, decides the overlap.
SceneObject& AddAtBack(SceneObject& canvas, std::string name) {
    SceneObject& bar = canvas.AddChild(std::move(name));
    bar.SendToBack();
    return bar;
}

}  // namespace

// The target chip reaches into the message bar, which therefore lies behind it.
PlayBars::PlayBars(SceneObject& canvas, SceneObject& overlayRoot, GameControllerScript& game, BarsHost& host)
    : Component(canvas),
      upperMenu_(AddAtBack(canvas, "UpperPanel").Add<UpperMenuControllerScript>(host)),
      targetInfoBar_(AddAtBack(canvas, "TargetInfoBar").Add<TargetInfoBarController>(overlayRoot, game, host)),
      messageBar_(AddAtBack(canvas, "GameMessageBar").Add<GameMessageBarController>(game, host)) {
    game.GameChanged.Listen(*this, [this] { OnGameChanged(); });
    game.TargetsChanged.Listen(*this, [this] { targetInfoBar_.RefreshTargetChip(); });
    game.NumbersChanged.Listen(*this, [this] { targetInfoBar_.RefreshMode(); });
    HexLocalization::LanguageChanged().Listen(*this, [this] { Refresh(); });
}

void PlayBars::Refresh() {
    upperMenu_.RefreshLevelInfo();
    targetInfoBar_.RefreshMode();
    messageBar_.RefreshFromGame();
}

void PlayBars::OnGameChanged() {
    upperMenu_.RefreshLevelInfo();
    targetInfoBar_.OnGameChanged();
    messageBar_.OnGameChanged();
}

void PlayBars::SetCovered(BarCover cover, bool covered) {
    // Covers can overlap: with Mailbox and Tutorial both in the set, taking out Mailbox leaves the
    // bars hidden until Tutorial goes too.
    if (covered) {
        covers_.insert(cover);
    } else {
        covers_.erase(cover);
    }
    targetInfoBar_.Object().SetActive(covers_.empty());
    messageBar_.Object().SetActive(covers_.empty());
}

void PlayBars::SetCompetitionStatus(std::string status) {
    messageBar_.SetCompetitionStatus(std::move(status));
}

}  // namespace vintaro
