/*
 * A thread-local pointer leads from any code on a thread to its Runtime. BeginFrame reads the
 * clock once, so the frame time stays the same throughout a frame, whereas Now::Utc asks the clock
 * at each call. Services sit in a vector indexed by a slot number per type, and slotsByAge_ keeps
 * the order of their creation for the destructor.
 */
#include "base/runtime.h"

#include <atomic>
#include <stdexcept>

namespace vintaro {
namespace {

thread_local Runtime* currentRuntime = nullptr;

}  // namespace

Runtime::Runtime(const Clock& clock, uint64_t seed)
    : clock_(clock), random_(seed), startSeconds_(clock.MonotonicSeconds()) {
    if (Exists()) throw std::logic_error("This thread already has a Runtime");
    currentRuntime = this;
}

Runtime::~Runtime() {
    // A destructor may start a routine or create a service, so both lists are looked at anew each time.
    for (routines_.StopAll(); !slotsByAge_.empty(); routines_.StopAll()) {
        // Moved out first, so that FindService already gives null while the service is being
        // destroyed.
        std::shared_ptr<void> latest = std::move(services_[slotsByAge_.back()]);
        slotsByAge_.pop_back();
        latest.reset();
    }
    currentRuntime = nullptr;
}

bool Runtime::Exists() {
    return currentRuntime != nullptr;
}

Runtime& Runtime::Current() {
    if (!Exists()) throw std::logic_error("This thread has no Runtime");
    return *currentRuntime;
}

void Runtime::BeginFrame() {
    const double now = clock_.MonotonicSeconds() - startSeconds_;
    // Subtracted as doubles and only then narrowed, so a long run does not coarsen the delta.
    deltaSeconds_ = static_cast<float>(now - frameSeconds_);
    frameSeconds_ = now;
    ++frameNumber_;
}

size_t Runtime::NewSlot() {
    // Slot numbers are shared by all threads, hence atomic.
    static std::atomic<size_t> slots = 0;
    return slots++;
}

void* Runtime::ServiceAt(size_t slot) const {
    return slot < services_.size() ? services_[slot].get() : nullptr;
}

void Runtime::AddService(size_t slot, std::shared_ptr<void> service) {
    // Slots follow the first use in the process, so gaps can arise: slot 5 in an empty Runtime
    // makes six entries, five of them null.
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::move(service);
    slotsByAge_.push_back(slot);
}

double Now::Seconds() {
    return Runtime::Current().FrameSeconds();
}

float Now::Delta() {
    return Runtime::Current().DeltaSeconds();
}

int64_t Now::Frame() {
    return Runtime::Current().FrameNumber();
}

UnixMs Now::Utc() {
    return Runtime::Current().GetClock().UtcNow();
}

}  // namespace vintaro
