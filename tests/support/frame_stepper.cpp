#include "support/frame_stepper.h"

#include <exception>

namespace vintaro::test {
namespace {

/// Keeps the exception that leaves a routine, so that the test can throw it again.
Routine<> CatchInto(Routine<> routine, std::exception_ptr* error) {
    try {
        co_await routine;
    } catch (...) {
        *error = std::current_exception();
    }
}

}  // namespace

bool FrameStepper::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = StepperSeconds() + maxSeconds;
    while (!condition()) {
        if (StepperSeconds() >= end) return false;
        StepFrame();
    }
    return true;
}

void FrameStepper::Await(Routine<> routine) {
    std::exception_ptr error;
    RoutineHost host;
    const RoutineHandle handle = host.Start(CatchInto(std::move(routine), &error));
    if (!RunUntil([&] { return !handle.IsRunning(); })) throw DriverError("The routine did not end");
    if (error) std::rethrow_exception(error);
}

}  // namespace vintaro::test
