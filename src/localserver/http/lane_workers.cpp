#include "localserver/http/lane_workers.h"

#include <chrono>
#include <mutex>
#include <utility>

#include <malloc.h>
#include <microhttpd.h>
#include <sys/resource.h>
#include <unistd.h>

#include "localserver/http/listener.h"

namespace vintaro::localserver {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VINTARO_OWN_ALLOCATOR 1
#endif
#endif

void GiveBackFreedMemory() {
#ifdef VINTARO_OWN_ALLOCATOR
    // The sanitizer's own allocator holds the memory, and the C library's, which would be set up on its first use here,
    // has none to give back.
    return;
#else
    // The C library sets its heap up for trimming on the first call, and calls at once from several threads have
    // crashed in that.
    static std::mutex trimming;
    const std::unique_lock one(trimming, std::try_to_lock);
    if (one.owns_lock()) malloc_trim(0);
#endif
}

LaneWorkers::LaneWorkers(std::size_t threads, std::size_t maxWaitingPerClient, Service& service, Run run,
                         std::atomic<bool>& trimDue, int niceness)
    : service_(service), run_(std::move(run)), maxWaitingPerClient_(maxWaitingPerClient), trimDue_(trimDue) {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this, niceness] { Work(niceness); });
}

LaneWorkers::Taken LaneWorkers::Take(Exchange& exchange) {
    const std::lock_guard lock(mutex_);
    if (stopping_) return Taken::Stopping;
    std::deque<Exchange*>& waiting = waitingByClient_[exchange.clientKey];
    if (waiting.size() >= maxWaitingPerClient_) {
        if (waiting.empty()) waitingByClient_.erase(exchange.clientKey);
        return Taken::PastClientCap;
    }
    if (waiting.empty()) turns_.push_back(exchange.clientKey);
    // Before it is queued, since a worker resumes it.
    MHD_suspend_connection(exchange.connection);
    waiting.push_back(&exchange);
    wake_.notify_one();
    return Taken::Queued;
}

std::vector<Exchange*> LaneWorkers::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    std::vector<Exchange*> neverBegun;
    for (auto& [key, waiting] : std::exchange(waitingByClient_, {}))
        neverBegun.insert(neverBegun.end(), waiting.begin(), waiting.end());
    turns_.clear();
    return neverBegun;
}

Exchange* LaneWorkers::Next() {
    std::string key = std::move(turns_.front());
    turns_.pop_front();
    const auto waiting = waitingByClient_.find(key);
    Exchange* const next = waiting->second.front();
    waiting->second.pop_front();
    if (waiting->second.empty()) {
        waitingByClient_.erase(waiting);
    } else {
        turns_.push_back(std::move(key));
    }
    return next;
}

void LaneWorkers::Work(int niceness) {
    // On Linux a thread's nice value is its own; a failure leaves the thread as it was, which is only slower.
    if (niceness != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), getpriority(PRIO_PROCESS, 0) + niceness);
    bool rested = true;
    const auto ready = [this] { return stopping_ || !turns_.empty(); };
    for (;;) {
        Exchange* exchange = nullptr;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait_for(lock, kRestAfter, ready)) {
                lock.unlock();
                if (!rested) service_.Rest();
                // What the last requests built and freed, such as the answer of a full library once its slow reader
                // has taken it, goes back to the system rather than staying with the process until a like request.
                if (!rested || trimDue_.exchange(false)) GiveBackFreedMemory();
                rested = true;
                continue;
            }
            if (stopping_) return;
            exchange = Next();
        }
        exchange->answer = run_(*exchange);
        MHD_resume_connection(exchange->connection);
        rested = false;
    }
}

}  // namespace vintaro::localserver
