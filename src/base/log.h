// Log lines on stderr, from any thread. Passwords, tokens, codes and request queries never go here.
#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace vintaro::Log {

enum class Level { Info, Warning, Error };
using Sink = std::function<void(Level, std::string_view)>;

void Write(Level level, std::string_view line);

/// Sends the lines to `sink` in place of stderr (an empty one restores stderr) and returns the sink before it.
Sink Redirect(Sink sink);

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Begins the line for an exception that left a tick, handler or routine.
inline constexpr std::string_view kUncaughtPrefix = "Uncaught exception in ";

/// Runs `action`; an exception that leaves it is logged and ends only that action.
template <typename Action>
void Guarded(std::string_view place, Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const std::exception& error) {
        Error("{}{}: {}", kUncaughtPrefix, place, error.what());
    }
}

}  // namespace vintaro::Log
