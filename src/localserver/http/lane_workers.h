// Threads that carry out the requests of one lane. Clients take turns (round-robin by their key), so that one with many
// requests waiting delays another's by at most one of its own each, and one client may have only so many waiting.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "localserver/http/exchange.h"

namespace vintaro::localserver {

class Service;

/// Gives what the heap has freed back to the system, from one thread at a time; the others that ask meanwhile skip it.
void GiveBackFreedMemory();

class LaneWorkers {
public:
    enum class Taken { Queued, PastClientCap, Stopping };
    /// How long a worker has had nothing to do before it rests: long enough that a lane which is merely between
    /// requests keeps what it holds for the next one.
    static constexpr std::chrono::seconds kRestAfter{2};
    /// Carries a request out and gives its answer; must not throw.
    using Run = std::function<Response(Exchange&)>;

    /// `maxWaitingPerClient` counts the requests of one client that wait and are not yet begun. `service` is told when
    /// a worker rests. `niceness`, as nice(1) counts it, is added to the threads' own, so that a lane of long work
    /// yields its cores to the network thread and the other lanes whenever they have work.
    /// `trimDue`, shared by the listener's lanes, is set where much memory has been freed outside the workers.
    LaneWorkers(std::size_t threads, std::size_t maxWaitingPerClient, Service& service, Run run,
                std::atomic<bool>& trimDue, int niceness = 0);
    ~LaneWorkers() { Stop(); }
    LaneWorkers(const LaneWorkers&) = delete;
    LaneWorkers& operator=(const LaneWorkers&) = delete;

    /// Suspends the connection and queues the request, unless its client already has its fill waiting or the lane
    /// is stopping; then nothing is done.
    Taken Take(Exchange& exchange);

    /// Ends the threads once the requests under way are carried out, and returns those never begun.
    std::vector<Exchange*> Stop();

private:
    void Work(int niceness);
    /// The next client's oldest request. Under the lock, with one waiting.
    Exchange* Next();

    Service& service_;
    const Run run_;
    const std::size_t maxWaitingPerClient_;
    /// Set where much memory has been freed outside the workers, which a resting worker then gives back to the system.
    std::atomic<bool>& trimDue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::unordered_map<std::string, std::deque<Exchange*>> waitingByClient_;
    /// The clients with requests waiting, each once, in the order of their turns.
    std::deque<std::string> turns_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vintaro::localserver
