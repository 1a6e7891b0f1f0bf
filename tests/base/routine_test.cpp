/*
 * Checks when coroutines run, in which order they end and what is cleaned up, by stepping a test
 * runtime by frames or seconds. The small routines at the top write to a trace or set a flag, and
 * the tests read these to see how far a routine came. The last tests cover services across a
 * restart and the lifetime of a standard routine.
 */
#include "base/routine.h"

#include <gtest/gtest.h>

#include "base/runtime.h"
#include "base/scope_guard.h"
#include "base/standard_routine.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

// The trace is passed as a pointer that the coroutine frame keeps, so the string must outlive the
// routine.
Routine<int> Doubled(std::string* trace, int value) {
    *trace += "inner ";
    co_await NextFrame();
    co_return value * 2;
}

Routine<> Outer(std::string* trace) {
    *trace += "outer ";
    const int result = co_await Doubled(trace, 21);
    *trace += std::to_string(result);
}

Routine<> BusyFor(bool* busy, double seconds) {
    // The guard lives in the coroutine frame, so the flag falls whether the routine finishes or
    // its frame is destroyed while waiting.
    const FlagGuard guard(*busy);
    co_await WaitSeconds(seconds);
}

// Adds a level, so that stopping and exceptions have to pass between an outer routine and the one
// it awaits.
Routine<> Nested(Routine<> inner) {
    co_await inner;
}

Routine<> AfterOneFrame(std::function<void()> action, std::string* trace) {
    const ScopeExit guard([trace] { *trace += "guard"; });
    co_await NextFrame();
    // The action may stop this very routine. The code then still runs on to its next wait, which
    // leaves "went on" in the trace but no "finished".
    action();
    *trace += "went on ";
    co_await NextFrame();
    *trace += "finished ";
}

TEST(Routine, RunsAtOnceToItsFirstWaitAndThenOnceAFrame) {
    TestRuntime runtime;
    RoutineHost host;
    std::string trace;
    const RoutineHandle handle = host.Start(Outer(&trace));
    EXPECT_EQ(trace, "outer inner ");

    // An extra pass without a new frame must not resume the routine.
    Runtime::Current().Routines().Advance();
    EXPECT_EQ(trace, "outer inner ") << "resumed in the frame that started it";

    runtime.Step();
    // One step suffices for both levels: the inner routine returns 21 * 2 and the outer one goes
    // on in the same frame.
    EXPECT_EQ(trace, "outer inner 42");
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routine, GuardsRunHoweverItEnds) {
    TestRuntime runtime;
    bool busy = false;
    std::optional<RoutineHost> host(std::in_place);

    host->Start(BusyFor(&busy, 1));
    runtime.RunFor(0.9);
    EXPECT_TRUE(busy);
    // Brings the total to 1.1 seconds, past the wait of 1.
    runtime.RunFor(0.2);
    EXPECT_FALSE(busy);

    host->Start(Nested(BusyFor(&busy, 1))).Stop();
    EXPECT_FALSE(busy);

    host->Start(BusyFor(&busy, 1));
    // The restart ends the running routine, yet the host can start another one afterwards.
    runtime.Restart();
    EXPECT_FALSE(busy);

    host->Start(BusyFor(&busy, 1));
    host.reset();
    EXPECT_FALSE(busy);
}

TEST(Routine, MayStopItselfOrDestroyItsHost) {
    TestRuntime runtime;
    auto host = std::make_unique<RoutineHost>();
    RoutineHandle handle;
    // Destroying the host has to be the last ending, since the loop starts both routines on it.
    const std::function<void()> endings[] = {[&] { handle.Stop(); }, [&] { host.reset(); }};
    for (const auto& ending : endings) {
        std::string trace;
        handle = host->Start(Nested(AfterOneFrame(ending, &trace)));
        runtime.RunFor(1);
        EXPECT_EQ(trace, "went on guard");
    }
}

TEST(Routine, AnExceptionEndsOnlyItsOwnRoutine) {
    TestRuntime runtime;
    RoutineHost host;
    std::string failing;
    std::string other;
    host.Start(Nested(AfterOneFrame([] { throw std::runtime_error("boom"); }, &failing)));
    host.Start(AfterOneFrame([] {}, &other));
    runtime.RunFor(1);
    EXPECT_EQ(failing, "guard");
    EXPECT_EQ(other, "went on finished guard");
    // The exception passes through two routines but is logged once.
    EXPECT_EQ(runtime.log.Count("boom"), 1);
}

TEST(Runtime, LeavesNoServiceBehind) {
    struct Counter {
        int value = 0;
    };
    TestRuntime runtime;
    Runtime::Service<Counter>().value = 7;
    EXPECT_EQ(Runtime::Service<Counter>().value, 7);
    runtime.Restart();
    // Has to come before the next line, because Service creates what it does not find and
    // FindService does not.
    EXPECT_EQ(Runtime::FindService<Counter>(), nullptr);
    EXPECT_EQ(Runtime::Service<Counter>().value, 0);
}

class Idler final : public AStandardRoutine {
public:
    using AStandardRoutine::InitBase;

private:
    Routine<> Run() override {
        while (!CheckTimeIsOver()) co_await NextFrame();
    }
    std::string_view TypeName() const override { return "Idler"; }
};

TEST(StandardRoutine, EndsByLifetimeOrStopAndThenRunsItsPostAction) {
    TestRuntime runtime;
    RoutineHost host;
    std::string trace;
    const auto timed = std::make_shared<Idler>();
    // Starting before InitBase is refused.
    EXPECT_THROW(timed->Start(), std::logic_error);

    timed->InitBase(host, [&] { trace += "pre "; }, [&] { trace += "post "; }, 10);
    timed->Start();
    runtime.RunFor(9.9);
    EXPECT_EQ(trace, "pre ");
    runtime.RunFor(0.2);
    EXPECT_EQ(trace, "pre post ");
    // A routine that has ended stays registered, until the start of the next one of the same
    // TypeName below.
    EXPECT_TRUE(timed->IsRegistered());

    const auto endless = std::make_shared<Idler>();
    // A lifetime of 0 sets no limit, as the 60 seconds below show, and the first action may be
    // null.
    endless->InitBase(host, nullptr, [&] { trace += "stopped"; }, 0);
    endless->Start();
    EXPECT_FALSE(timed->IsRegistered());
    runtime.RunFor(60);
    endless->Stop();
    EXPECT_FALSE(endless->IsRegistered());
    // Stop ends the registration at once, but the post action waits for the next step.
    EXPECT_EQ(trace, "pre post ");
    runtime.Step();
    EXPECT_EQ(trace, "pre post stopped");
}

}  // namespace
}  // namespace vintaro::test
