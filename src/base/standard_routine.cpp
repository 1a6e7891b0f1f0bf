/*
 * Runs a body between two optional actions as a coroutine on a host, with an end time that the
 * body checks for itself. InitBase must come before Start. Stop only moves the end time to now and
 * takes the routine off the registry; the coroutine stays with its host.
 */
#include "base/standard_routine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/log.h"
#include "base/runtime.h"

namespace vintaro {
namespace {

struct Registry {
    std::vector<std::shared_ptr<AStandardRoutine>> allRunningRoutines;
};

auto& AllRunningRoutines() {
    return Runtime::Service<Registry>().allRunningRoutines;
}

}  // namespace

void AStandardRoutine::InitBase(RoutineHost& baseOfRoutine, std::function<void()> preAction,
                                std::function<void()> postAction, float maximalLifeTime) {
    baseOfRoutine_ = &baseOfRoutine;
    preAction_ = std::move(preAction);
    postAction_ = std::move(postAction);
    // The lifetime counts from this call, not from Start.
    endTime_ = maximalLifeTime > 0 ? Now::Seconds() + maximalLifeTime : std::numeric_limits<double>::infinity();
}

void AStandardRoutine::Start() {
    if (baseOfRoutine_ == nullptr) throw std::logic_error("AStandardRoutine is not initialized");
    const auto self = shared_from_this();
    std::erase_if(AllRunningRoutines(), [](const auto& routine) { return routine->CheckTimeIsOver(); });
    // Registered before it runs, because the host executes the pre-action and the first step at
    // once.
    AllRunningRoutines().push_back(self);
    baseOfRoutine_->Start(RunBetweenActions(self));
}

void AStandardRoutine::Stop() {
    Log::Info("Stopping routine: {}", TypeName());
    endTime_ = Now::Seconds();
    std::erase(AllRunningRoutines(), shared_from_this());
}

bool AStandardRoutine::IsRegistered() const {
    return std::ranges::count(AllRunningRoutines(), shared_from_this()) > 0;
}

bool AStandardRoutine::CheckTimeIsOver() const {
    return Now::Seconds() >= endTime_;
}

// The coroutine's own copy of `self` keeps the object alive across waits. The post-action is
// skipped when Run throws or the host destroys the coroutine.
Routine<> AStandardRoutine::RunBetweenActions(std::shared_ptr<AStandardRoutine> self) {
    if (self->preAction_) self->preAction_();
    co_await self->Run();
    if (self->postAction_) self->postAction_();
}

}  // namespace vintaro
