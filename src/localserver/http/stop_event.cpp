/*
 * Turns a stop request into a readable eventfd, by a callback that adds one to its counter.
 */
#include "localserver/http/stop_event.h"

#include <cstdint>
#include <functional>
#include <stdexcept>

#include <sys/eventfd.h>
#include <unistd.h>

namespace vintaro::localserver {

StopEvent::StopEvent() : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (descriptor_ < 0) throw std::runtime_error("Cannot start the HTTP server");
}

StopEvent::~StopEvent() {
    close(descriptor_);
}

// The callback keeps `this`, so it must go before the event does; where the stop was already asked
// for, it runs at once, in here.
std::stop_callback<std::function<void()>> StopEvent::Follow(const std::stop_token& token) {
    return std::stop_callback<std::function<void()>>(token, std::function<void()>([this] {
                                                         const std::uint64_t one = 1;
                                                         // Fails with EAGAIN only when the counter is full,
                                                         // and so readable already.
                                                         [[maybe_unused]] const ssize_t written =
                                                             write(descriptor_, &one, sizeof one);
                                                     }));
}

}  // namespace vintaro::localserver
