#include "localserver/http/sizing.h"

#include <algorithm>
#include <thread>

#include <sched.h>
#include <sys/resource.h>

#include "localserver/http/body_spool.h"
#include "localserver/http/listener.h"

namespace vintaro::localserver {

unsigned ConnectionBound(unsigned wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
    return ConnectionBound(wanted, limit.rlim_cur);
}

unsigned ConnectionBound(unsigned wanted, std::uint64_t openFiles) {
    const std::uint64_t room = openFiles > 2 * kSpareDescriptors ? openFiles - kSpareDescriptors : openFiles / 2;
    return static_cast<unsigned>(std::min<std::uint64_t>(wanted, room));
}

std::size_t MemoryBound(const ListenerOptions& options) {
    // A connection's head and buffer in the library, and as much again for the parts of the head that its request
    // carries and the listener's records of it.
    return std::size_t{ConnectionBound(options.maxConnections)} * 2 * kConnectionMemoryBytes +
           options.slowWorkers * options.slowWorkerBytes + kBulkWorkers * kBulkWorkBytes +
           kOrdinaryWorkers * kOrdinaryWorkBytes + BodySpool::kQueuedBytes + options.memoryBytes;
}

std::size_t SlowLaneWorkers() {
    // The machine's count where the set does not fit (over 1024 cores).
    cpu_set_t allowed;
    const unsigned cores = sched_getaffinity(0, sizeof(allowed), &allowed) == 0
                               ? static_cast<unsigned>(CPU_COUNT(&allowed))
                               : std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(std::max(cores, 2u) - 1, 2, 8);
}

}  // namespace vintaro::localserver
