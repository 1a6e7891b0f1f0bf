// A list of callbacks. While it fires, listeners may be added or removed and the event itself may be destroyed.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/log.h"
#include "base/weak.h"

namespace vintaro {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Clear(); }

    /// Listens for as long as the event exists: for a handler that outlives it, as a screen outlives its buttons.
    void Listen(Handler handler) { Add({.handler = std::move(handler)}); }

    /// Listens until `owner` is destroyed or forgotten.
    void Listen(const Trackable& owner, Handler handler) {
        Add({.handler = std::move(handler), .owner = &owner, .lifetime = owner.Lifetime()});
    }

    void Forget(const Trackable& owner) {
        for (const auto& listener : listeners_) {
            if (listener->owner == &owner) listener->removed = true;
        }
    }

    void Clear() {
        for (const auto& listener : listeners_) listener->removed = true;
        listeners_.clear();
    }

    /// Calls the listeners in the order they were added. An exception is logged and ends only its own handler.
    void Fire(Args... args) const {
        const auto listeners = listeners_;
        for (const auto& listener : listeners) {
            if (listener->IsLive()) Log::Guarded("an event handler", [&] { listener->handler(args...); });
        }
    }

private:
    struct Listener {
        Handler handler;
        const Trackable* owner = nullptr;
        std::weak_ptr<const void> lifetime;
        bool removed = false;

        bool IsLive() const { return !removed && (owner == nullptr || !lifetime.expired()); }
    };

    void Add(Listener listener) {
        if (!listener.handler) return;
        std::erase_if(listeners_, [](const auto& old) { return !old->IsLive(); });
        listeners_.push_back(std::make_shared<Listener>(std::move(listener)));
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace vintaro
