// Everything that the game needs of a device, as the desktop and the tests implement it.
// Game code reaches it through the functions of platform/device.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/event.h"

namespace vintaro {

class AndroidBridge;
class AudioOutput;
class Clock;
class Graphics;
class HttpClient;
class InputQueue;
class SecureStorage;

/// Fired at the beginning of a frame.
struct DeviceEvents {
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    /// A link handed to the running game.
    Event<const std::string&> linkOpened;
    /// The window has lost its picture and must be drawn again.
    Event<> exposed;
    /// Receiver, message name and payload of a plug-in's answer.
    Event<const std::string&, const std::string&, const std::string&> pluginMessage;
};

class Platform {
public:
    virtual ~Platform() = default;

    /// Takes in what happened since the last frame: input goes to the queue, the rest to `events`.
    virtual void PumpEvents(DeviceEvents& events) = 0;

    virtual const Clock& GetClock() const = 0;
    virtual uint64_t RandomSeed() = 0;
    virtual InputQueue& Input() = 0;
    virtual Graphics& GetGraphics() = 0;
    virtual AudioOutput& Audio() = 0;
    virtual HttpClient& Http() = 0;
    virtual SecureStorage& Secrets() = 0;
    virtual AndroidBridge& Android() = 0;

    virtual std::string DataFolder() const = 0;
    virtual std::string CacheFolder() const = 0;

    /// Empty when the clipboard holds no text.
    virtual std::string ClipboardText() = 0;
    /// Throws when the clipboard refuses it.
    virtual void SetClipboardText(const std::string& text) = 0;
    /// Opens a web address in the browser. False when no browser could be started.
    virtual bool OpenBrowser(const std::string& url) = 0;
    /// The link that the game was started with; empty when there was none.
    virtual std::string LaunchLink() const = 0;
    /// The game is ending: from now on a link goes to whatever starts next, and none reaches this game.
    virtual void StopTakingLinks() = 0;
    virtual bool HasNetwork() const = 0;
    virtual bool IsWebPlayer() const = 0;

    /// The frame loop ends after this frame. Links are no longer taken.
    virtual void RequestQuit() = 0;
    virtual bool QuitRequested() const = 0;
};

}  // namespace vintaro
