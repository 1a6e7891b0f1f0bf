/*
 * Waits the current pause and stores its double, capped: from 2 up to 5, the pauses run 2, 4, 5,
 * 5.
 */
#include "server/retry_pause.h"

#include <algorithm>
#include <utility>

#include "server/halden_connectivity_service.h"

namespace vintaro {

Routine<> RetryPause::Wait() {
    const double pause = std::exchange(next_, std::min(2 * next_, longest_));
    HaldenConnectivityService::ProbeNow();
    co_await WaitSeconds(pause);
}

}  // namespace vintaro
