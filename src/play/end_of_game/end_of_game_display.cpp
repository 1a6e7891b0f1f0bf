/*
 * Holds at most one running animation and replaces it whenever a new one is shown. A reached
 * target only gets its path animated, while a win also chooses the sound, the duration and whether
 * the overlay appears, depending on the series the game belongs to.
 */
#include "play/end_of_game/end_of_game_display.h"

#include <utility>

#include "play/end_of_game/end_of_game_cor.h"
#include "play/end_of_game/end_of_game_overlay_controller.h"
#include "play/end_of_game/firework.h"
#include "play/field/play_field.h"
#include "play/game_audio_controller.h"
#include "play/new_game_request.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace {

constexpr float kSingleGameSeconds = 10;
constexpr float kMidListSeconds = 0.35F;

}  // namespace

EndOfGameDisplay::EndOfGameDisplay(PlayField& playField, GameAudioController& audio, SceneObject& overlayParent,
                                   std::function<void()> onNewGame)
    : field_(playField.Script()),
      audio_(audio),
      firework_(playField.Object().AddChild("EndOfGamePositivEffect", Active::No).Add<Firework>(playField.CellViews())),
      overlay_(overlayParent.AddChild("EndOfGameOverlay", Active::No)
                   .Add<EndOfGameOverlayController>(std::move(onNewGame))) {}

void EndOfGameDisplay::ShowTargetReached(const SolutionPath& path) {
    Play(std::make_shared<EndOfGameCOR>(firework_.Routines(), field_, path));
}

void EndOfGameDisplay::ShowWin(const GameWin& win, const GameSeries* series) {
    const auto animate = [&](float seconds) {
        Play(std::make_shared<EndOfGameCOR>(firework_.Routines(), field_, win, firework_, seconds));
    };
    // In the middle of a series a win gets only a brief animation, with neither sound nor overlay.
    if (series != nullptr && !series->ShouldPlayVictoryFanfare()) {
        animate(kMidListSeconds);
        return;
    }
    audio_.PlayVictory();
    animate(series != nullptr ? audio_.VictoryFanfareDurationSeconds() : kSingleGameSeconds);
    if (series == nullptr || series->SeriesKind() != GameSeries::Kind::Competition) overlay_.Show();
}

void EndOfGameDisplay::Stop() {
    StopAnimation();
    overlay_.Hide();
}

// Leaves the animation running, so the cells go on changing colour.
void EndOfGameDisplay::HideFirework() {
    firework_.Hide();
}

// The old animation must stop before the new one starts: its restoring clears the colours of its
// cells and hides the firework, which both may share.
void EndOfGameDisplay::Play(std::shared_ptr<EndOfGameCOR> animation) {
    StopAnimation();
    animation_ = std::move(animation);
    animation_->Start();
}

void EndOfGameDisplay::StopAnimation() {
    // The member is emptied before Stop() runs, and the temporary pointer keeps the routine alive
    // until that call returns.
    if (animation_) std::exchange(animation_, nullptr)->Stop();
}

}  // namespace vintaro
