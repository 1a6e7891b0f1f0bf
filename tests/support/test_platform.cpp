/*
 * Plays the device for the game under test: calls to audio and Android are written to lists that a
 * test can read, and device events wait in a queue until PumpEvents fires them. Text and picture
 * share one clipboard, split between TestPlatform::clipboard and RecordingAndroid::clipUri, and
 * each setter clears the other. TestRuntime drives frames by moving the manual clock and replaces
 * its Runtime on Restart while the platform stays.
 */
#include "support/test_platform.h"

#include <algorithm>

#include "base/files.h"
#include "platform/desktop/sdl_graphics.h"

namespace vintaro::test {

AudioOutput::Voice RecordingAudio::Play(const AudioClip& clip, Playback playback, float volume) {
    const std::string file = FileNameOf(clip.file);
    // A name without a dot is kept whole, since rfind then gives npos.
    sounds.push_back({file.substr(0, file.rfind('.')), playback, volume});
    // The voice is the index into sounds, so the first sound gets 0. Removing entries while a
    // voice is in use would make SetVolume and Stop hit another sound.
    return static_cast<Voice>(sounds.size()) - 1;
}

int RecordingAudio::TimesPlayed(std::string_view name) const {
    return static_cast<int>(std::ranges::count(sounds, name, &Sound::name));
}

void RecordingAndroid::Record(const std::string& method) {
    // Recorded before the throw, so calls also lists the attempts that failed.
    calls.push_back(method);
    if (failing.contains(method)) throw std::runtime_error(method + " failed");
}

void RecordingAndroid::FinishAndRemoveTask() {
    Record("FinishAndRemoveTask");
    platform_.RequestQuit();
}

std::optional<std::string> RecordingAndroid::GetUriForFile(const std::string& authority, const std::string& path) {
    Record("GetUriForFile");
    if (!providesAllFiles && !path.ends_with(".png")) return std::nullopt;
    return "content://" + authority + path;
}

std::vector<std::string> RecordingAndroid::QueryIntentActivities(const SendIntent& /*intent*/, int /*matchFlags*/) {
    Record("QueryIntentActivities");
    return receivingPackages;
}

void RecordingAndroid::GrantUriPermission(const std::string& package, const std::string& /*uri*/, int /*mode*/) {
    Record("GrantUriPermission");
    grantedPackages.push_back(package);
}

void RecordingAndroid::StartChooser(const SendIntent& intent, const std::string& title) {
    Record("StartChooser");
    choosers.push_back({intent, title});
    // Goes through the setter, so sharing text also drops a picture from the clipboard.
    if (intent.text) platform_.SetClipboardText(*intent.text);
}

std::optional<ClipItem> RecordingAndroid::GetPrimaryClip() {
    Record("GetPrimaryClip");
    // Text comes first; a picture alone gives an item without text, and an empty clipboard gives
    // nullopt.
    if (!platform_.clipboard.empty()) return ClipItem{platform_.clipboard};
    return clipUri ? std::optional(ClipItem()) : std::nullopt;
}

bool RecordingAndroid::SetPrimaryClipUri(const std::string& /*label*/, const std::string& uri) {
    Record("SetPrimaryClipUri");
    platform_.clipboard.clear();
    clipUri = uri;
    return true;
}

int RecordingAndroid::CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<PluginArgument>& arguments) {
    Record("CallStatic");
    pluginCalls.push_back({className, method, arguments});
    return pluginResult;
}

TestPlatform::TestPlatform(uint64_t seed) : seeds_(seed), graphics_(std::make_unique<OffscreenGraphics>(kPortrait)) {}

TestPlatform::~TestPlatform() = default;

void TestPlatform::Resize(PixelSize size) {
    graphics_->Resize(size);
    Post([](DeviceEvents& events) { events.exposed.Fire(); });
}

void TestPlatform::Post(std::function<void(DeviceEvents&)> fire) {
    posted_.push_back(std::move(fire));
}

bool TestPlatform::OpenLink(std::string link) {
    if (!takesLinks) return false;
    Post([link = std::move(link)](DeviceEvents& events) { events.linkOpened.Fire(link); });
    return true;
}

void TestPlatform::PumpEvents(DeviceEvents& events) {
    // The queue is emptied before the first call, so an event posted by one of these callbacks
    // waits for the next pump and cannot disturb the loop.
    for (const auto& fire : std::exchange(posted_, {})) fire(events);
}

Graphics& TestPlatform::GetGraphics() {
    return *graphics_;
}

void TestPlatform::SetClipboardText(const std::string& text) {
    clipboard = text;
    android.clipUri.reset();
}

void TestRuntime::Restart() {
    runtime_.reset();
    runtime_.emplace(platform);
}

void TestRuntime::Step(double seconds) {
    // Time moves first, so the frame and the routines advanced in it read the new time.
    platform.clock.Advance(seconds);
    Device::BeginFrame();
    Runtime::Current().Routines().Advance();
}

void TestRuntime::RunFor(double seconds) {
    // The condition never holds, so it cannot end the run before the time is up.
    RunUntil([] { return false; }, seconds);
}

}  // namespace vintaro::test
