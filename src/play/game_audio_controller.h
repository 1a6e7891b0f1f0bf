// All sound of the game: music while a puzzle is being played, the sounds of keys and moves, and the victory fanfare.
// The editor is silent.
#pragma once

#include <optional>
#include <string_view>

#include "board/rules/rules_host.h"
#include "platform/audio.h"
#include "scene/component.h"

namespace vintaro {

class PlayHost;

class GameAudioController final : public Component {
public:
    /// Starts at the volumes of the settings.
    GameAudioController(SceneObject& object, const PlayHost& host);

    /// The fanfare follows the music volume.
    void ApplyVolumes(int musicPercent, int sfxPercent);
    /// Starts or stops the music as the state of the game asks. It always starts from its beginning.
    void RefreshMusicState();

    void PlayClick();
    /// Cuts the effect before it.
    void OnMoveOutcome(MoveSoundOutcome outcome);
    /// The music runs on silently until the fanfare is over.
    void PlayVictory();
    /// Silences the effects and the fanfare.
    void StopSfx();
    float VictoryFanfareDurationSeconds() const;

    /// Gives the music to the tutorial. The kind "FANFARE" is the victory clip; any other is the background music.
    void BeginTutorialMusic(std::string_view kind, bool cyclic);
    /// "FANFARE" ends only the fanfare. Any other kind, or none, ends all of it and takes the music back.
    void EndTutorialMusic(std::string_view kind = {});
    bool TutorialOwnsMusic() const { return tutorialOwnsMusic_; }
    bool IsMusicDucked() const { return musicDuckedForFanfare_; }

    /// A device that starts muted has lost whatever began before the first gesture, so the music starts afresh.
    void NotifyAudioUnlocked();
    void OnHostFocusGained() { RefreshMusicState(); }
    static bool IsHostAudioContextRunning();

private:
    using Clip = std::optional<AudioClip>;

    void Tick() override;

    bool ShouldPlayBackgroundMusic() const;
    bool CanPlaySfx() const;
    const Clip& ClipOf(MoveSoundOutcome outcome) const;
    void PlaySfx(const Clip& clip);
    void PlayFanfare(Playback playback);
    void StopFanfare();
    void ApplyCurrentMusicVolume();
    void StartMusic();
    void RestartMusic();
    Routine<> RestartMusicAfterUnlockRoutine();

    const PlayHost& host_;

    Clip backgroundMusic_ = AudioClip::Load("Media/background");
    Clip clickSound_ = AudioClip::Load("Media/click");
    Clip goodMoveSound_ = AudioClip::Load("Media/good_move");
    Clip cellDeletedSound_ = AudioClip::Load("Media/cell_deleted");
    Clip unconnectedMoveSound_ = AudioClip::Load("Media/unconnected_move");
    Clip victorySound_ = AudioClip::Load("Media/victory");
    Clip wrongMoveSound_ = AudioClip::Load("Media/wrong_move");

    AudioChannel musicSource_;
    AudioChannel sfxSource_;
    AudioChannel victorySource_;

    float musicVolume_ = 1;
    float sfxVolume_ = 1;
    bool tutorialOwnsMusic_ = false;
    bool musicDuckedForFanfare_ = false;
    bool forceRestartMusic_ = false;
    /// An output that runs from the start has lost nothing, and a restart would only be heard as a stutter.
    bool audioUnlockHandled_ = IsHostAudioContextRunning();
    double musicStartSeconds_ = 0;
    /// The music always loops. For a tutorial that wants a single pass it is stopped at this time.
    std::optional<double> musicEndSeconds_;
    RoutineHandle restartAfterUnlock_;
};

}  // namespace vintaro
