/*
 * Sends each log line either to a redirected sink or to stderr, with one mutex guarding both the
 * choice and the output.
 */
#include "base/log.h"

#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace vintaro::Log {
namespace {

struct Output {
    Output() { console.set_pattern("%H:%M:%S.%e %l: %v"); }

    std::mutex mutex;
    Sink redirected;
    spdlog::logger console{"vintaro", std::make_shared<spdlog::sinks::stderr_sink_st>()};
};

Output& SharedOutput() {
    // Built on first use, so logging also works during static initialization.
    static Output output;
    return output;
}

spdlog::level::level_enum ConsoleLevel(Level level) {
    if (level == Level::Error) return spdlog::level::err;
    return level == Level::Warning ? spdlog::level::warn : spdlog::level::info;
}

}  // namespace

void Write(Level level, std::string_view line) {
    Output& output = SharedOutput();
    const std::scoped_lock lock(output.mutex);
    if (output.redirected) {
        // Runs with the mutex held, so a sink must not call Write or Redirect itself.
        output.redirected(level, line);
    } else {
        // Passed as finished text, not as a format string, so braces in it stay as they are.
        output.console.log(ConsoleLevel(level), spdlog::string_view_t(line.data(), line.size()));
    }
}

Sink Redirect(Sink sink) {
    Output& output = SharedOutput();
    const std::scoped_lock lock(output.mutex);
    return std::exchange(output.redirected, std::move(sink));
}

}  // namespace vintaro::Log
