// Base of timed routines, which end at the latest when their lifetime has passed.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "base/routine.h"

namespace vintaro {

/// Made with std::make_shared: a started routine keeps itself alive until its body has ended.
class AStandardRoutine : public std::enable_shared_from_this<AStandardRoutine> {
public:
    virtual ~AStandardRoutine() = default;

    /// Registers the routine and runs it on its host. Throws before InitBase.
    void Start();
    /// Ends the lifetime. The body sees that at its next step and ends as usual, with the post-action.
    virtual void Stop();

    /// Started, and neither stopped nor purged after its time was over.
    bool IsRegistered() const;

protected:
    /// A `maximalLifeTime` (seconds) of 0 or less means no limit.
    void InitBase(RoutineHost& baseOfRoutine, std::function<void()> preAction, std::function<void()> postAction,
                  float maximalLifeTime);
    bool CheckTimeIsOver() const;

    /// The steps between the pre-action and the post-action. Goes on only while CheckTimeIsOver is false.
    virtual Routine<> Run() = 0;
    /// For the log.
    virtual std::string_view TypeName() const = 0;

private:
    static Routine<> RunBetweenActions(std::shared_ptr<AStandardRoutine> self);

    RoutineHost* baseOfRoutine_ = nullptr;
    std::function<void()> preAction_;
    std::function<void()> postAction_;
    double endTime_ = 0;
};

}  // namespace vintaro
