/*
 * Puts itself in place of the current log sink, passes lines on to that sink, and restores it at
 * the end.
 */
#include "support/log_capture.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "base/text.h"

namespace vintaro::test {

LogCapture::LogCapture() {
    // The old sink must be known before the new one can forward to it.
    outer_ = Log::Redirect(nullptr);
    Log::Redirect([this](Log::Level level, std::string_view line) {
        // Forwarded before locking, so that the outer sink never runs under this mutex.
        if (outer_) outer_(level, line);
        const std::scoped_lock lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::Redirect(outer_);
    // With an outer sink, the lines have already gone there.
    if (outer_ || !testing::Test::HasFailure()) return;
    for (const std::string& line : lines_) std::fprintf(stderr, "log: %s\n", line.c_str());
}

std::vector<std::string> LogCapture::Lines() const {
    const std::scoped_lock lock(mutex_);
    return lines_;
}

int LogCapture::Count(std::string_view part) const {
    const std::scoped_lock lock(mutex_);
    return static_cast<int>(
        std::ranges::count_if(lines_, [part](const std::string& line) { return vintaro::Contains(line, part); }));
}

void LogCapture::Clear() {
    const std::scoped_lock lock(mutex_);
    lines_.clear();
}

}  // namespace vintaro::test
