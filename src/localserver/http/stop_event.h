// How a thread of the listener that waits in poll or epoll, rather than on a condition, hears that it is to stop: an
// eventfd that its stop token makes readable, so that such a thread runs as a std::jthread like the others.
#pragma once

#include <functional>
#include <stop_token>

namespace vintaro::localserver {

class StopEvent {
public:
    /// Throws when the eventfd cannot be made.
    StopEvent();
    ~StopEvent();
    StopEvent(const StopEvent&) = delete;
    StopEvent& operator=(const StopEvent&) = delete;

    /// Readable once a stop has been asked for through a token that `Follow` was given.
    int Descriptor() const { return descriptor_; }
    /// For as long as the callback lives, a stop asked for through `token` makes the event readable.
    std::stop_callback<std::function<void()>> Follow(const std::stop_token& token);

private:
    int descriptor_ = -1;
};

}  // namespace vintaro::localserver
