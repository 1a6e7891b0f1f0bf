// Sound clips and the channels that play them. Whether a channel is playing follows the clock, so the game behaves
// the same with and without an audio device.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vintaro {

struct AudioClip {
    /// An Ogg resource such as "Media/Win"; nothing when it is missing or damaged.
    static std::optional<AudioClip> Load(std::string_view resourcePath);

    std::string file;
    double seconds = 0;

    bool operator==(const AudioClip&) const = default;
};

enum class Playback { Once, Loop };

/// The device's mixer. The game uses it through AudioChannel.
class AudioOutput {
public:
    using Voice = int;

    virtual ~AudioOutput() = default;

    /// False on a web player until the first tap.
    virtual bool IsRunning() const = 0;
    virtual Voice Play(const AudioClip& clip, Playback playback, float volume) = 0;
    /// Both ignore a voice that has ended.
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
};

/// Falls silent when destroyed.
class AudioChannel {
public:
    AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;
    ~AudioChannel() { Stop(); }

    /// Replaces what the channel is playing.
    void Play(const AudioClip& clip, Playback playback = Playback::Once);
    /// Plays over it; `gain` scales the channel's volume.
    void PlayOverlapping(const AudioClip& clip, float gain = 1);
    void Stop();
    bool IsPlaying() const;

    float Volume() const { return volume_; }
    /// From 0 to 1; also applies to what is playing.
    void SetVolume(float volume);

private:
    struct Sound {
        AudioOutput::Voice voice;
        float gain;
        double endSeconds;
    };

    void Add(const AudioClip& clip, Playback playback, float gain);

    AudioOutput& output_;
    std::vector<Sound> sounds_;
    float volume_ = 1;
};

}  // namespace vintaro
