// Owns everything process-wide: frame time, random numbers, running routines and the services of all folders.
// Destroying it leaves no state behind, so a test can quit the game and start it again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "base/random.h"
#include "base/routine.h"

namespace vintaro {

/// A thread has at most one at a time; the bundled server's threads have none.
class Runtime {
public:
    Runtime(const Clock& clock, uint64_t seed);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    /// Stops all routines, then destroys the services, latest first.
    ~Runtime();

    static bool Exists();
    /// Throws when there is none.
    static Runtime& Current();

    /// The one instance of T, default-constructed on first use.
    template <typename T>
    static T& Service() {
        if (T* existing = FindService<T>()) return *existing;
        auto created = std::make_shared<T>();
        Current().AddService(SlotOf<T>(), created);
        return *created;
    }

    /// Null before the first use and once its destruction has begun: what a destructor should call.
    template <typename T>
    static T* FindService() {
        return Exists() ? static_cast<T*>(Current().ServiceAt(SlotOf<T>())) : nullptr;
    }

    /// Counts the frame and reads the clock for it.
    void BeginFrame();

    RoutineScheduler& Routines() { return routines_; }
    Random& Rng() { return random_; }
    const Clock& GetClock() const { return clock_; }

    int64_t FrameNumber() const { return frameNumber_; }
    double FrameSeconds() const { return frameSeconds_; }
    float DeltaSeconds() const { return deltaSeconds_; }

private:
    template <typename T>
    static size_t SlotOf() {
        static const size_t slot = NewSlot();
        return slot;
    }
    static size_t NewSlot();
    void* ServiceAt(size_t slot) const;
    void AddService(size_t slot, std::shared_ptr<void> service);

    const Clock& clock_;
    Random random_;
    double startSeconds_;
    double frameSeconds_ = 0;
    float deltaSeconds_ = 0;
    int64_t frameNumber_ = 0;
    RoutineScheduler routines_;
    std::vector<std::shared_ptr<void>> services_;
    std::vector<size_t> slotsByAge_;
};

/// The clocks of the current Runtime.
namespace Now {

/// Seconds since start-up, as of the beginning of this frame.
double Seconds();
/// Seconds between the previous frame and this one.
float Delta();
int64_t Frame();
UnixMs Utc();

}  // namespace Now

}  // namespace vintaro
