// The running game. It owns everything process-wide, so destroying it stores what is unsaved and leaves no state
// behind.
#pragma once

#include <string>

#include "platform/device.h"
#include "scene/scene.h"

namespace vintaro {

class DispatcherScript;
class ServerProgram;

struct AppOptions {
    /// The server's root or its API address. Empty leaves it to the "halden_api" resource.
    std::string serverUrl;
    /// The server that the game runs itself, if any, to be looked after. It outlives the App.
    ServerProgram* bundledServer = nullptr;
};

class App {
public:
    App(Platform& platform, const AppOptions& options);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    /// True when it drew.
    bool Frame(Drawing drawing = Drawing::WhenChanged);

    DispatcherScript& Dispatcher() const { return dispatcher_; }

private:
    DeviceRuntime runtime_;
    DispatcherScript& dispatcher_;
};

}  // namespace vintaro
