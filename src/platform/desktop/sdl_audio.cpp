/*
 * Plays clips through SDL_mixer, opening the sound device only at the first Play. Each Play hands
 * out a new voice number, which is noted for the music or for the mixer channel that takes the
 * clip. SetVolume and Stop look the number up there, so a voice whose place has gone to a later
 * clip no longer reaches anything.
 */
#include "platform/desktop/sdl_audio.h"

#include <array>
#include <map>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/log.h"
#include "base/numeric.h"

namespace vintaro {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 1024;
constexpr int kEffectChannels = 16;

// Full volume is MIX_MAX_VOLUME, 128, so 0.5 gives 64; values outside 0 to 1 are clamped.
int MixerVolume(float volume) {
    return RoundToInt(Clamp01(volume) * MIX_MAX_VOLUME);
}

/// A loop is streamed as the mixer's one piece of music; other clips are decoded once and kept.
class SdlAudio final : public AudioOutput {
public:
    // Music and effects must be freed while the mixer is still open, so this cannot be left to the
    // members' own destructors. Unless the state is Open there is nothing to close.
    ~SdlAudio() override {
        if (state_ != State::Open) return;
        music_.reset();
        effects_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }

    bool IsRunning() const override { return true; }

    Voice Play(const AudioClip& clip, Playback playback, float volume) override {
        // Counted up even when nothing will sound, so the caller gets a distinct voice in any
        // case. The first is 1, unlike the 0 that the voice fields start with.
        const Voice voice = ++lastVoice_;
        if (!EnsureOpen()) return voice;
        if (playback == Playback::Loop) {
            PlayMusic(clip, voice, volume);
        } else {
            PlayEffect(clip, voice, volume);
        }
        return voice;
    }

    void SetVolume(Voice voice, float volume) override {
        if (voice == musicVoice_) Mix_VolumeMusic(MixerVolume(volume));
        if (const std::optional<int> channel = ChannelOf(voice)) Mix_Volume(*channel, MixerVolume(volume));
    }

    void Stop(Voice voice) override {
        // Freeing the music also halts it.
        if (voice == musicVoice_) music_.reset();
        if (const std::optional<int> channel = ChannelOf(voice)) Mix_HaltChannel(*channel);
    }

private:
    enum class State { Untried, Open, Unavailable };
    using Effect = std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)>;

    // The device is tried once; after a failure the state stays Unavailable and later clips are
    // silent.
    bool EnsureOpen() {
        if (state_ == State::Untried) {
            const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                                Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) == 0;
            state_ = opened ? State::Open : State::Unavailable;
            if (opened) {
                Mix_AllocateChannels(kEffectChannels);
            } else {
                // Logged before the subsystem is shut down, while the error is still that of the
                // failed opening.
                Log::Info("Audio: no sound device ({}).", SDL_GetError());
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        return state_ == State::Open;
    }

    void PlayMusic(const AudioClip& clip, Voice voice, float volume) {
        // Replaces the running loop, which ends even when the new file cannot be loaded.
        music_.reset(Mix_LoadMUS(clip.file.c_str()));
        if (!music_) return;
        musicVoice_ = voice;
        Mix_VolumeMusic(MixerVolume(volume));
        Mix_PlayMusic(music_.get(), -1);
    }

    void PlayEffect(const AudioClip& clip, Voice voice, float volume) {
        if (!effects_.contains(clip.file)) {
            // A clip that fails to load is kept as null, so its file is not tried again.
            effects_.emplace(clip.file, Effect(Mix_LoadWAV(clip.file.c_str()), Mix_FreeChunk));
        }
        Mix_Chunk* effect = effects_.at(clip.file).get();
        // Looks among all channels and gives -1 when the 16 are busy; the new effect is then
        // dropped and no playing one is cut off.
        const int channel = Mix_GroupAvailable(-1);
        if (effect == nullptr || channel < 0) return;
        channelVoices_.at(channel) = voice;
        // Set before playing, as the channel still has the volume of its previous effect.
        Mix_Volume(channel, MixerVolume(volume));
        Mix_PlayChannel(channel, effect, 0);
    }

    // A finished effect is still found here until its channel is used again.
    std::optional<int> ChannelOf(Voice voice) const {
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            if (channelVoices_.at(channel) == voice) return channel;
        }
        return std::nullopt;
    }

    State state_ = State::Untried;
    Voice lastVoice_ = 0;
    Voice musicVoice_ = 0;
    std::array<Voice, kEffectChannels> channelVoices_{};
    std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)> music_{nullptr, Mix_FreeMusic};
    std::map<std::string, Effect> effects_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSdlAudio() {
    return std::make_unique<SdlAudio>();
}

}  // namespace vintaro
