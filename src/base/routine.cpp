/*
 * Start wraps a coroutine in a RoutineRun, lists it with the scheduler and executes it up to its
 * first wait. An awaited Wait parks the innermost coroutine and its condition in the run, and
 * Advance resumes it in a later frame once the condition holds. The scheduler owns the runs, while
 * handles only observe them. A run that ends, fails or is stopped destroys its coroutine frames,
 * but not while they are executing.
 */
#include "base/routine.h"

#include "base/log.h"
#include "base/runtime.h"

namespace vintaro {
namespace detail {

class RoutineRun {
public:
    explicit RoutineRun(Routine<> routine) : root_(std::move(routine)), waiting_(root_->frame_) {
        // Must be set before the first resume: nested routines copy this pointer from their
        // caller, and a Wait parks through it.
        root_->frame_.promise().run = this;
    }

    bool IsRunning() const { return !stopped_; }

    void Park(std::coroutine_handle<> waiting, std::function<bool()> isOver) {
        waiting_ = waiting;
        isOver_ = std::move(isOver);
        parkedInFrame_ = Now::Frame();
    }

    void ResumeIfDue() {
        if (stopped_ || executing_ || parkedInFrame_ == Now::Frame()) return;
        Execute([this] {
            // An empty condition, as from NextFrame, counts as over. The condition may itself stop
            // this run, so stopped_ is read after it.
            if ((!isOver_ || isOver_()) && !stopped_) waiting_.resume();
        });
    }

    void Begin() {
        Execute([this] { waiting_.resume(); });
    }

    void Stop() {
        if (std::exchange(stopped_, true)) return;
        // Destroying a coroutine that is not suspended is undefined, so a run that stops itself
        // leaves this to the end of Execute.
        if (!executing_) DestroyFrames();
    }

private:
    template <typename Step>
    void Execute(Step step) {
        executing_ = true;
        bool waitsAgain = false;
        Log::Guarded("a routine", [&] {
            step();
            if (root_->frame_.done()) {
                // Rethrows what escaped the routine, here inside the guard so that it is logged.
                // waitsAgain then stays false, which ends the run.
                root_->await_resume();
            } else {
                waitsAgain = true;
            }
        });
        executing_ = false;
        stopped_ |= !waitsAgain;
        if (stopped_) DestroyFrames();
    }

    void DestroyFrames() {
        // Dropped before the frames, whose locals the condition may refer to. Destroying the root
        // also destroys the nested routines, which its frame holds.
        isOver_ = nullptr;
        root_.reset();
    }

    std::optional<Routine<>> root_;
    /// The innermost of the nested routines.
    std::coroutine_handle<> waiting_;
    std::function<bool()> isOver_;
    int64_t parkedInFrame_ = 0;
    bool executing_ = false;
    bool stopped_ = false;
};

}  // namespace detail

void Wait::Park(detail::RoutineRun& run, std::coroutine_handle<> waiting) {
    run.Park(waiting, std::move(isOver_));
}

Wait NextFrame() {
    return {false, nullptr};
}

Wait WaitSeconds(double seconds) {
    // Frame times are sums of fractions, so a wait of whole frames would otherwise sometimes take one more.
    constexpr double kSlack = 1e-6;
    return {false, [end = Now::Seconds() + seconds - kSlack] { return Now::Seconds() >= end; }};
}

Wait WaitUntil(std::function<bool()> condition) {
    // Tested before the next line moves the condition away.
    const bool alreadyOver = condition();
    return {alreadyOver, std::move(condition)};
}

bool RoutineHandle::IsRunning() const {
    const auto run = run_.lock();
    return run && run->IsRunning();
}

void RoutineHandle::Stop() const {
    if (const auto run = run_.lock()) run->Stop();
}

RoutineHandle RoutineHost::Start(Routine<> routine) {
    const auto run = std::make_shared<detail::RoutineRun>(std::move(routine));
    const RoutineHandle handle(run);
    std::erase_if(started_, [](const RoutineHandle& earlier) { return !earlier.IsRunning(); });
    started_.push_back(handle);
    // Listed in both places before it begins, so that the routine can already be stopped during
    // its first step.
    Runtime::Current().Routines().runs_.push_back(run);
    // The routine may destroy this host, so no member is touched from here on.
    run->Begin();
    return handle;
}

void RoutineHost::StopAll() {
    // The list is emptied first, because guards that run during a stop may start or stop routines
    // on this same host.
    for (const RoutineHandle& handle : std::exchange(started_, {})) handle.Stop();
}

void RoutineScheduler::Advance() {
    // A copy, since a resumed routine may start others and so grow runs_ during the loop.
    const auto runs = runs_;
    for (const auto& run : runs) run->ResumeIfDue();
    std::erase_if(runs_, [](const auto& run) { return !run->IsRunning(); });
}

void RoutineScheduler::StopAll() {
    while (!runs_.empty()) {
        const auto run = runs_.back();
        runs_.pop_back();
        run->Stop();
    }
}

}  // namespace vintaro
