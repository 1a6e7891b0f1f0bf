// The stretches of time, in UTC, for which an automatic tournament holds one competition.
#pragma once

#include <string>
#include <string_view>

#include "base/clock.h"

namespace vintaro::localserver {

/// The period kind of a competition that an owner added by hand.
inline constexpr std::string_view kOnce = "once";

struct Period {
    /// "2030-01-15", "2030-W03", "2030-01", "2030-Q1" or "2030".
    std::string key;
    UnixMs start = 0;
    /// The start of the next one.
    UnixMs end = 0;
};

/// `kind` is "daily", "weekly", "monthly", "quarterly" or "yearly".
Period PeriodAt(std::string_view kind, UnixMs time);

}  // namespace vintaro::localserver
