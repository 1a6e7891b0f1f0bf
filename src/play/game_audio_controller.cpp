/*
 * Drives separate channels for music, effects and the fanfare from the game's state, the two
 * volumes and the tutorial's claim on the music. RefreshMusicState compares the state with what is
 * playing and acts when it is called, so code that changes the state has to call it afterwards.
 * Tick watches for what happens by itself: the first gesture, the end of the fanfare and the end
 * of a single pass of tutorial music. The fanfare mutes the music through a flag that
 * ApplyCurrentMusicVolume reads, so a change of volume in between does not undo the muting.
 */
#include "play/game_audio_controller.h"

#include <cmath>
#include <utility>

#include "base/numeric.h"
#include "base/runtime.h"
#include "base/text.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/play_host.h"
#include "settings/game_settings.h"

namespace vintaro {

namespace {

constexpr float kDefaultFanfareSeconds = 7;
constexpr double kShortestFanfareSeconds = 0.1;

float VolumeOf(int percent) {
    return Clamp01(static_cast<float>(percent) / 100);
}

bool IsFanfareKind(std::string_view kind) {
    return EqualsIgnoreCase(kind, "FANFARE");
}

bool HasUserAudioGesture() {
    const InputFrame& input = Device::Input();
    return !input.touches.empty() || !input.keys.empty();
}

}  // namespace

GameAudioController::GameAudioController(SceneObject& object, const PlayHost& host) : Component(object), host_(host) {
    const GameSettings& settings = GameSettings::Standard();
    musicVolume_ = VolumeOf(settings.BackgroundMusicVolumePercent);
    sfxVolume_ = VolumeOf(settings.SoundEffectsVolumePercent);
    // Sets volumes only; the music waits for the first RefreshMusicState.
    ApplyCurrentMusicVolume();
}

void GameAudioController::ApplyVolumes(int musicPercent, int sfxPercent) {
    musicVolume_ = VolumeOf(musicPercent);
    sfxVolume_ = VolumeOf(sfxPercent);
    ApplyCurrentMusicVolume();
    // Volume zero stops the music instead of muting it, so raising the volume again has to start
    // it here.
    RefreshMusicState();
}

void GameAudioController::RefreshMusicState() {
    if (tutorialOwnsMusic_ || !backgroundMusic_) return;
    if (musicVolume_ <= 0 || !ShouldPlayBackgroundMusic()) {
        musicSource_.Stop();
        return;
    }
    // The exchange uses the request up, so that one request gives one restart. If a return above
    // was taken, the request stays pending and takes effect when music is next allowed.
    if (std::exchange(forceRestartMusic_, false) || !musicSource_.IsPlaying()) StartMusic();
}

void GameAudioController::PlayClick() {
    if (CanPlaySfx()) PlaySfx(clickSound_);
}

void GameAudioController::OnMoveOutcome(MoveSoundOutcome outcome) {
    if (outcome == MoveSoundOutcome::None || !CanPlaySfx()) return;
    // PlaySfx lets sounds overlap, so the cut has to be made here. PlayClick does without it, and
    // a click sounds over a running effect.
    sfxSource_.Stop();
    PlaySfx(ClipOf(outcome));
}

void GameAudioController::PlayVictory() {
    // Tests the music volume and not that of the effects, so the fanfare is also heard when
    // effects are turned off.
    if (IsPlayLikeMode(host_.GameMode()) && musicVolume_ > 0) PlayFanfare(Playback::Once);
}

void GameAudioController::StopSfx() {
    sfxSource_.Stop();
    StopFanfare();
}

float GameAudioController::VictoryFanfareDurationSeconds() const {
    // A clip of 0.1 seconds or less counts as having no usable length, and the default is answered
    // instead.
    const bool hasFanfare = victorySound_ && victorySound_->seconds > kShortestFanfareSeconds;
    return hasFanfare ? static_cast<float>(victorySound_->seconds) : kDefaultFanfareSeconds;
}

void GameAudioController::BeginTutorialMusic(std::string_view kind, bool cyclic) {
    // Claimed even when the volume is zero, so that RefreshMusicState keeps its hands off until
    // EndTutorialMusic.
    tutorialOwnsMusic_ = true;
    if (musicVolume_ <= 0) return;

    if (IsFanfareKind(kind)) {
        PlayFanfare(cyclic ? Playback::Loop : Playback::Once);
        return;
    }
    StopFanfare();
    if (!backgroundMusic_) return;
    if (!musicSource_.IsPlaying()) StartMusic();

    // Music that is already running is not restarted, so the end of its current pass has to be
    // worked out. Started at 100 with a clip of 30 seconds, at 145 it is 15 seconds into a pass,
    // which ends at 145 - 15 + 30 = 160.
    const double intoPass = std::fmod(Now::Seconds() - musicStartSeconds_, backgroundMusic_->seconds);
    musicEndSeconds_ = cyclic ? std::nullopt : std::optional(Now::Seconds() - intoPass + backgroundMusic_->seconds);
}

void GameAudioController::EndTutorialMusic(std::string_view kind) {
    StopFanfare();
    if (IsFanfareKind(kind)) return;
    musicSource_.Stop();
    tutorialOwnsMusic_ = false;
    RefreshMusicState();
}

void GameAudioController::NotifyAudioUnlocked() {
    RestartMusic();
    // A second call replaces the restart that is still waiting, so that the two do not both run.
    restartAfterUnlock_.Stop();
    restartAfterUnlock_ = StartRoutine(RestartMusicAfterUnlockRoutine());
}

bool GameAudioController::IsHostAudioContextRunning() {
    return Device::Get().Audio().IsRunning();
}

void GameAudioController::Tick() {
    if (!audioUnlockHandled_ && HasUserAudioGesture()) {
        audioUnlockHandled_ = true;
        NotifyAudioUnlocked();
    }
    // The flag is still set though the channel has run out: the fanfare ended by itself, and the
    // music gets its volume back. A looping fanfare has to be ended by a call.
    if (musicDuckedForFanfare_ && !victorySource_.IsPlaying()) StopFanfare();
    if (musicEndSeconds_ && Now::Seconds() >= *musicEndSeconds_) musicSource_.Stop();
}

bool GameAudioController::ShouldPlayBackgroundMusic() const {
    return IsPlayLikeMode(host_.GameMode()) && host_.MainState() == MainStateType::InGame &&
           host_.IsPlayScreenShown() && !host_.IsBlockingOverlayForAudio();
}

bool GameAudioController::CanPlaySfx() const {
    return IsPlayLikeMode(host_.GameMode()) && sfxVolume_ > 0;
}

const GameAudioController::Clip& GameAudioController::ClipOf(MoveSoundOutcome outcome) const {
    switch (outcome) {
        case MoveSoundOutcome::CellDeleted:
            return cellDeletedSound_;
        case MoveSoundOutcome::WrongMove:
            return wrongMoveSound_;
        case MoveSoundOutcome::UnconnectedMove:
            return unconnectedMoveSound_;
        // OnMoveOutcome has already turned None away, so what arrives here is a move with no
        // special sound of its own.
        default:
            return goodMoveSound_;
    }
}

void GameAudioController::PlaySfx(const Clip& clip) {
    if (clip) sfxSource_.PlayOverlapping(*clip, sfxVolume_);
}

void GameAudioController::PlayFanfare(Playback playback) {
    if (!victorySound_) return;
    // The flag goes up before the clip starts, so that music and fanfare are not heard together.
    musicDuckedForFanfare_ = true;
    ApplyCurrentMusicVolume();
    victorySource_.Play(*victorySound_, playback);
}

void GameAudioController::StopFanfare() {
    victorySource_.Stop();
    musicDuckedForFanfare_ = false;
    ApplyCurrentMusicVolume();
}

void GameAudioController::ApplyCurrentMusicVolume() {
    musicSource_.SetVolume(musicDuckedForFanfare_ ? 0 : musicVolume_);
    victorySource_.SetVolume(musicVolume_);
}

void GameAudioController::StartMusic() {
    // value() throws without a clip, so callers check backgroundMusic_ first.
    musicSource_.Play(backgroundMusic_.value(), Playback::Loop);
    // The base from which BeginTutorialMusic counts passes. Clearing the end time below keeps an
    // old single pass from cutting off the new start.
    musicStartSeconds_ = Now::Seconds();
    musicEndSeconds_.reset();
}

void GameAudioController::RestartMusic() {
    forceRestartMusic_ = true;
    RefreshMusicState();
}

// The output may take a moment to open after the gesture.
Routine<> GameAudioController::RestartMusicAfterUnlockRoutine() {
    co_await NextFrame();
    co_await NextFrame();
    RestartMusic();
}

}  // namespace vintaro
