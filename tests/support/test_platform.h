// The device of tests: a manual clock, scripted input, off-screen drawing, a temporary data folder, and recording
// stand-ins for all that leaves the program. One TestPlatform is one installation; it outlives restarts of the game.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/clock.h"
#include "platform/android_bridge.h"
#include "platform/audio.h"
#include "platform/bitmap.h"
#include "platform/device.h"
#include "platform/input_queue.h"
#include "platform/secure_storage.h"
#include "support/frame_stepper.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/test_http.h"

namespace vintaro {
class OffscreenGraphics;
}

namespace vintaro::test {

inline constexpr double kFrameSeconds = 1.0 / 60;
inline constexpr PixelSize kPortrait{540, 960};
inline constexpr PixelSize kLandscape{960, 540};

class ManualClock final : public Clock {
public:
    void Advance(double seconds) { seconds_ += seconds; }

    double MonotonicSeconds() const override { return seconds_; }
    UnixMs UtcNow() const override { return utcAtStart + static_cast<UnixMs>(seconds_ * kMsPerSecond); }
    UnixMs LocalOffset(UnixMs /*utc*/) const override { return localOffset; }

    UnixMs utcAtStart = FromCivilTime({.year = 2030, .month = 1, .day = 15, .hour = 12});
    UnixMs localOffset = 0;

private:
    double seconds_ = 0;
};

class RecordingAudio final : public AudioOutput {
public:
    struct Sound {
        /// The file's name without folder and extension.
        std::string name;
        Playback playback;
        float volume;
        bool stopped = false;
    };

    bool IsRunning() const override { return running; }
    Voice Play(const AudioClip& clip, Playback playback, float volume) override;
    void SetVolume(Voice voice, float volume) override { sounds.at(voice).volume = volume; }
    void Stop(Voice voice) override { sounds.at(voice).stopped = true; }

    int TimesPlayed(std::string_view name) const;

    bool running = true;
    std::vector<Sound> sounds;
};

class TestPlatform;

/// Behaves as the desktop does (text is shared onto the clipboard) until a test changes its fields.
class RecordingAndroid final : public AndroidBridge {
public:
    struct Chooser {
        SendIntent intent;
        std::string title;
    };
    struct PluginCall {
        std::string className;
        std::string method;
        std::vector<PluginArgument> arguments;
    };

    explicit RecordingAndroid(TestPlatform& platform) : platform_(platform) {}

    bool HasActivity() const override { return hasActivity; }
    std::string PackageName() const override { return "com.kelvora.vintaro"; }
    void FinishAndRemoveTask() override;
    std::optional<std::string> GetUriForFile(const std::string& authority, const std::string& path) override;
    std::vector<std::string> QueryIntentActivities(const SendIntent& intent, int matchFlags) override;
    void GrantUriPermission(const std::string& package, const std::string& uri, int mode) override;
    void StartChooser(const SendIntent& intent, const std::string& title) override;
    bool HasClipboardService() const override { return hasClipboardService; }
    std::optional<ClipItem> GetPrimaryClip() override;
    bool SetPrimaryClipUri(const std::string& label, const std::string& uri) override;
    bool SupportsAutofill() const override { return supportsAutofill; }
    int CallStatic(const std::string& className, const std::string& method,
                   const std::vector<PluginArgument>& arguments) override;

    bool hasActivity = true;
    bool hasClipboardService = true;
    bool supportsAutofill = false;
    /// Otherwise only pictures get a content address.
    bool providesAllFiles = false;
    std::vector<std::string> receivingPackages;
    int pluginResult = 1;
    /// Names of the methods above that throw.
    std::set<std::string> failing;

    /// The names of the methods called, in order.
    std::vector<std::string> calls;
    std::vector<std::string> grantedPackages;
    std::vector<Chooser> choosers;
    std::vector<PluginCall> pluginCalls;
    /// The picture on the clipboard, as "content://AUTHORITY/PATH".
    std::optional<std::string> clipUri;

private:
    void Record(const std::string& method);

    TestPlatform& platform_;
};

class TestPlatform final : public Platform {
public:
    /// Installations with different seeds draw different ids and puzzles.
    explicit TestPlatform(uint64_t seed = 1);
    ~TestPlatform() override;

    void Resize(PixelSize size);
    /// Has `fire` called at the beginning of the next frame.
    void Post(std::function<void(DeviceEvents&)> fire);
    /// As a second start hands its link over. False, and nothing arrives, once the game no longer takes links.
    bool OpenLink(std::string link);

    void PumpEvents(DeviceEvents& events) override;
    const Clock& GetClock() const override { return clock; }
    uint64_t RandomSeed() override { return seeds_.NextBits(); }
    InputQueue& Input() override { return input; }
    Graphics& GetGraphics() override;
    AudioOutput& Audio() override { return audio; }
    HttpClient& Http() override { return http; }
    SecureStorage& Secrets() override { return secrets; }
    AndroidBridge& Android() override { return android; }
    std::string DataFolder() const override { return folder.PathOf("data"); }
    std::string CacheFolder() const override { return folder.PathOf("cache"); }
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(const std::string& text) override;
    bool OpenBrowser(const std::string& url) override {
        if (!hasBrowser) return false;
        openedUrls.push_back(url);
        return true;
    }
    std::string LaunchLink() const override { return launchLink; }
    void StopTakingLinks() override { takesLinks = false; }
    bool HasNetwork() const override { return hasNetwork; }
    bool IsWebPlayer() const override { return isWebPlayer; }
    void RequestQuit() override {
        quitRequested = true;
        StopTakingLinks();
    }
    bool QuitRequested() const override { return quitRequested; }

    TempDir folder;
    ManualClock clock;
    InputQueue input;
    RecordingAudio audio;
    TestHttp http{clock};
    FileSecureStorage secrets{folder.PathOf("secrets.json")};
    RecordingAndroid android{*this};
    std::string clipboard;
    std::string launchLink;
    std::vector<std::string> openedUrls;
    bool hasBrowser = true;
    bool hasNetwork = true;
    bool isWebPlayer = false;
    bool quitRequested = false;
    /// Until the game that runs on it stops taking links.
    bool takesLinks = true;

private:
    Random seeds_;
    std::unique_ptr<OffscreenGraphics> graphics_;
    std::vector<std::function<void(DeviceEvents&)>> posted_;
};

/// A running Runtime on a TestPlatform, for code that needs no scene.
class TestRuntime : public FrameStepper {
public:
    explicit TestRuntime(uint64_t seed = 1) : platform(seed) { Restart(); }

    /// Ends the Runtime and begins a new one on the same stored data.
    void Restart();

    void Step(double seconds = kFrameSeconds);
    void RunFor(double seconds);

    LogCapture log;
    TestPlatform platform;

private:
    double StepperSeconds() const override { return platform.clock.MonotonicSeconds(); }
    void StepFrame() override { Step(); }

    std::optional<DeviceRuntime> runtime_;
};

}  // namespace vintaro::test
