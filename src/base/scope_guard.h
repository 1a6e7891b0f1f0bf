// Clean-up that runs however a scope ends, also when the routine it lives in is stopped.
#pragma once

#include <utility>

namespace vintaro {

template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action_(); }

private:
    Action action_;
};

/// Raises a busy flag for a scope. Of guards that nest or overlap, the one that raised the flag lowers it.
class [[nodiscard]] FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag), wasRaised_(std::exchange(flag, true)) {}
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
    ~FlagGuard() {
        if (!wasRaised_) flag_ = false;
    }

private:
    bool& flag_;
    bool wasRaised_;
};

}  // namespace vintaro
