// Collects the log while it exists, and prints it only when the running test has failed.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"

namespace vintaro::test {

/// Captures nest: an outer one sees the lines of an inner one too.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    std::vector<std::string> Lines() const;
    /// How many lines hold `part`.
    int Count(std::string_view part) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Log::Sink outer_;
};

}  // namespace vintaro::test
