// Following the log of the real program.
#pragma once

#include "base/log.h"
#include "base/text.h"
#include "platform/desktop/process.h"

namespace vintaro::test {

inline constexpr int kPatienceMs = 60'000;

/// False when the program ends or falls silent first.
inline bool AwaitLogLine(ChildProcess& program, std::string_view part, int patienceMs = kPatienceMs) {
    while (const std::optional<std::string> line = program.ReadLine(patienceMs)) {
        Log::Info("vintaro: {}", *line);
        if (Contains(*line, part)) return true;
    }
    return false;
}

}  // namespace vintaro::test
