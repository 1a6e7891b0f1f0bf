// Stepwise routines: coroutines that the frame loop advances once per frame.
//
//     Routine<bool> Screen::Save(std::string name) {
//         const FlagGuard busy(busy_);
//         co_await WaitSeconds(0.5);
//         co_return co_await Upload(std::move(name));
//     }
//     routines_.Start(Save("Puzzle"));
//
// Take parameters by value, and never make a lambda with captures a coroutine: both would be gone after the first
// wait. Stopping a routine destroys its frame, so its scope guards run and its transfers are cancelled.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vintaro {

template <typename T = void>
class Routine;

namespace detail {

/// One started routine together with the routines nested in it.
class RoutineRun;

struct PromiseBase {
    struct ReturnToCaller : std::suspend_always {
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> finished) const noexcept {
            return finished.promise().caller;
        }
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    ReturnToCaller final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    RoutineRun* run = nullptr;
    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr error;
};

template <typename T>
struct Promise : PromiseBase {
    Routine<T> get_return_object() { return Routine<T>(std::coroutine_handle<Promise>::from_promise(*this)); }
    void return_value(T value) { result.emplace(std::move(value)); }
    T TakeResult() { return std::move(*result); }

    std::optional<T> result;
};

template <>
struct Promise<void> : PromiseBase {
    Routine<> get_return_object();
    void return_void() const {}
    void TakeResult() const {}
};

}  // namespace detail

/// Does nothing until it is awaited or handed to a RoutineHost. An exception in it reaches whoever awaits it.
template <typename T>
class [[nodiscard]] Routine {
public:
    using promise_type = detail::Promise<T>;

    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (frame_) frame_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    template <typename CallerPromise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<CallerPromise> caller) const noexcept {
        frame_.promise().run = caller.promise().run;
        frame_.promise().caller = caller;
        return frame_;
    }
    T await_resume() const {
        if (frame_.promise().error) std::rethrow_exception(frame_.promise().error);
        return frame_.promise().TakeResult();
    }

private:
    friend class detail::RoutineRun;

    std::coroutine_handle<promise_type> frame_;
};

inline Routine<> detail::Promise<void>::get_return_object() {
    return Routine<>(std::coroutine_handle<Promise>::from_promise(*this));
}

/// What a routine awaits to let frames pass. Made by the three functions below.
class [[nodiscard]] Wait {
public:
    Wait(bool alreadyOver, std::function<bool()> isOver) : alreadyOver_(alreadyOver), isOver_(std::move(isOver)) {}

    bool await_ready() const noexcept { return alreadyOver_; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> waiting) {
        Park(*waiting.promise().run, waiting);
    }
    void await_resume() const noexcept {}

private:
    void Park(detail::RoutineRun& run, std::coroutine_handle<> waiting);

    bool alreadyOver_;
    std::function<bool()> isOver_;
};

Wait NextFrame();
/// Lets at least one frame pass. The game never slows or stops its clock, so game time and real time are one.
Wait WaitSeconds(double seconds);
/// Goes on at once when the condition already holds, else tests it once a frame.
Wait WaitUntil(std::function<bool()> condition);

/// Refers to a started routine without owning it.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    /// A routine that is executing right now, as when it stops itself, runs on to its next wait and ends there.
    void Stop() const;

private:
    friend class RoutineHost;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRun> run) : run_(std::move(run)) {}

    std::weak_ptr<detail::RoutineRun> run_;
};

/// Stops the routines started on it when it is destroyed. As a member, declare it last, so that the guards of those
/// routines still find the other members.
class RoutineHost {
public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    ~RoutineHost() { StopAll(); }

    /// Runs the routine at once up to its first wait. An exception that leaves it is logged.
    RoutineHandle Start(Routine<> routine);
    /// The same for a routine whose result nobody needs.
    template <typename T>
    RoutineHandle Start(Routine<T> routine) {
        return Start(DropResult(std::move(routine)));
    }

    void StopAll();

private:
    template <typename T>
    static Routine<> DropResult(Routine<T> routine) {
        co_await routine;
    }

    std::vector<RoutineHandle> started_;
};

/// All running routines of a Runtime, in the order they were started.
class RoutineScheduler {
public:
    /// Resumes each routine whose wait is over; none twice in one frame.
    void Advance();
    void StopAll();

private:
    friend class RoutineHost;

    std::vector<std::shared_ptr<detail::RoutineRun>> runs_;
};

}  // namespace vintaro
