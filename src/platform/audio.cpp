/*
 * Measures Ogg clips and plays them through the device's output. A clip's length is read from its
 * file once, on loading; a channel adds it to the current time to know when the sound ends, and
 * never asks the output. Both ways of playing go through Add, which records the voice that Stop
 * and SetVolume later address.
 */
#include "platform/audio.h"

#include <algorithm>
#include <limits>

#include "base/files.h"
#include "base/numeric.h"
#include "base/resources.h"
#include "platform/device.h"

namespace vintaro {
namespace {

// Goes from the last byte to the first: 44 AC 00 00 gives 0xAC44, which is 44100. More than eight
// bytes would overflow.
uint64_t LittleEndian(std::string_view bytes) {
    uint64_t value = 0;
    for (size_t i = bytes.size(); i-- > 0;) value = (value << 8U) | static_cast<unsigned char>(bytes[i]);
    return value;
}

/// The first Vorbis header holds the sample rate and the last Ogg page the number of samples.
std::optional<double> OggSeconds(std::string_view ogg) {
    // The rate follows the 7-byte marker, a 4-byte version and a 1-byte channel count. With 88200
    // samples at 44100 a clip lasts 2 seconds.
    constexpr size_t kRateOffset = 12;
    constexpr size_t kSamplesOffset = 6;
    const size_t header = ogg.find("\x01vorbis");
    const size_t lastPage = ogg.rfind(std::string_view("OggS\0", 5));
    if (header == std::string_view::npos || lastPage == std::string_view::npos) return std::nullopt;
    // substr throws when it starts past the end, as it could in a file cut short.
    if (std::max(header + kRateOffset, lastPage + kSamplesOffset) > ogg.size()) return std::nullopt;
    const uint64_t rate = LittleEndian(ogg.substr(header + kRateOffset, 4));
    if (rate == 0) return std::nullopt;
    return static_cast<double>(LittleEndian(ogg.substr(lastPage + kSamplesOffset, 8))) / static_cast<double>(rate);
}

}  // namespace

std::optional<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    const std::optional<std::string> file = Resources::Locate(resourcePath);
    if (!file) return std::nullopt;
    const std::optional<double> seconds = OggSeconds(TryReadFile(*file).value_or(""));
    if (!seconds) return std::nullopt;
    return AudioClip{*file, *seconds};
}

AudioChannel::AudioChannel() : output_(Device::Get().Audio()) {}

void AudioChannel::Play(const AudioClip& clip, Playback playback) {
    Stop();
    Add(clip, playback, 1);
}

void AudioChannel::PlayOverlapping(const AudioClip& clip, float gain) {
    Add(clip, Playback::Once, gain);
}

void AudioChannel::Stop() {
    for (const Sound& sound : sounds_) output_.Stop(sound.voice);
    sounds_.clear();
}

bool AudioChannel::IsPlaying() const {
    return std::ranges::any_of(sounds_, [](const Sound& sound) { return Now::Seconds() < sound.endSeconds; });
}

void AudioChannel::SetVolume(float volume) {
    // Compares the clamped value, so that setting 1.5 at full volume does not reach the output.
    if (Clamp01(volume) == volume_) return;
    volume_ = Clamp01(volume);
    for (const Sound& sound : sounds_) output_.SetVolume(sound.voice, volume_ * sound.gain);
}

void AudioChannel::Add(const AudioClip& clip, Playback playback, float gain) {
    // Keeps the list from growing with every overlapping sound. A loop ends at infinity, so only
    // Stop removes it.
    std::erase_if(sounds_, [](const Sound& sound) { return Now::Seconds() >= sound.endSeconds; });
    const double seconds = playback == Playback::Loop ? std::numeric_limits<double>::infinity() : clip.seconds;
    sounds_.push_back({output_.Play(clip, playback, volume_ * gain), gain, Now::Seconds() + seconds});
}

}  // namespace vintaro
