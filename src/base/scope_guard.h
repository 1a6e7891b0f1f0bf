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

/// Raises a busy flag for a scope and then gives it its earlier value back.
class [[nodiscard]] FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
    ~FlagGuard() { flag_ = before_; }

private:
    bool& flag_;
    bool before_;
};

}  // namespace vintaro
