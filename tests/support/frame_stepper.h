// Runs test time forward, a frame at a time, until a condition holds or a routine ends. The drivers of a scene and of
// a bare Runtime share it and say only what a frame is to them.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/routine.h"

namespace vintaro::test {

/// What a driver throws, and so fails the test with, when an object is missing, covered or off the screen, or when a
/// routine does not end.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FrameStepper {
public:
    FrameStepper(const FrameStepper&) = delete;
    FrameStepper& operator=(const FrameStepper&) = delete;
    virtual ~FrameStepper() = default;

    /// Steps until the condition holds; false when `maxSeconds` of test time pass first.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 120);
    /// Runs a routine to its end and gives its result. Throws what the routine threw, or DriverError when it does not
    /// end within two minutes of test time.
    template <typename T>
    T Await(Routine<T> routine) {
        std::optional<T> result;
        Await(Store(std::move(routine), &result));
        return std::move(result).value();
    }
    void Await(Routine<> routine);

protected:
    FrameStepper() = default;

    /// The test clock, in seconds.
    virtual double StepperSeconds() const = 0;
    /// Advances the clock by a frame and runs that frame.
    virtual void StepFrame() = 0;

private:
    template <typename T>
    static Routine<> Store(Routine<T> routine, std::optional<T>* result) {
        result->emplace(co_await routine);
    }
};

}  // namespace vintaro::test
