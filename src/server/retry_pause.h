// The pause between the tries of a request that the server has not taken yet, and that is to be sent again.
#pragma once

#include "base/routine.h"

namespace vintaro {

/// Doubles from the first pause up to the longest, and begins again from the first after `Reset`, once the request has
/// been answered. Each wait first asks the connectivity watch to look at the server at once, so that a server that is
/// away is soon shown as away, and the request then waits for it to be back.
class RetryPause {
public:
    RetryPause(double firstSeconds, double longestSeconds)
        : first_(firstSeconds), longest_(longestSeconds), next_(firstSeconds) {}

    Routine<> Wait();
    void Reset() { next_ = first_; }
    double NextSeconds() const { return next_; }

private:
    double first_;
    double longest_;
    double next_;
};

}  // namespace vintaro
