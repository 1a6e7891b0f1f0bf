// Writes the body spool's files on threads of their own, so that the network thread, which takes the bodies as they
// arrive, never waits on the disk, and keeps what they leave in the kernel's cache small: one thread writes, the body
// that has written least first, and another sends each write on its way to the disk at once, waits for the oldest once
// more than a small window is under way, and drops it from the cache, all at the disk's lowest priority, and removes
// the files that have gone, which waits on the disk too. The dirty memory by which the kernel throttles every writer of
// the machine, the database's included, so never grows with the crowd of bodies that wait on disk, and a disk that is
// slow to take them holds up only the bodies that have sent the most.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vintaro::localserver {

/// Writes all of `bytes` at the file's end; false, with `errno` set, where the disk refused them.
bool WriteAll(int descriptor, std::string_view bytes);

/// What may be under way to the disk of what the spool writes before the oldest is waited for, for one answer and, of
/// the writer's bodies, in all.
inline constexpr std::size_t kWriteBackWindow = std::size_t{4} << 20;

/// The one way by which what the spool writes goes to the disk, for the bodies of its writer and the answers of the
/// workers: each range written is sent on its way to the disk at once while less than the window is under way, and past
/// that the oldest under way is waited for there and dropped from the kernel's cache first. `Range` has a `length`.
/// Not safe across threads; its user guards it.
template <class Range>
class WriteBackWindow {
public:
    bool HasRoom() const { return bytes_ < kWriteBackWindow; }
    bool AnyUnderWay() const { return !underWay_.empty(); }
    /// `range` has been sent on its way.
    void Began(const Range& range) {
        underWay_.push_back(range);
        bytes_ += range.length;
    }
    /// The oldest under way, to be waited for; it counts until it is `Settled`.
    Range TakeOldest() {
        const Range oldest = underWay_.front();
        underWay_.pop_front();
        return oldest;
    }
    void Settled(const Range& range) { bytes_ -= range.length; }

private:
    std::deque<Range> underWay_;
    std::size_t bytes_ = 0;
};

/// One file's writes on their way to the disk, for a caller that may wait for them.
class WriteBehind {
public:
    static constexpr std::size_t kWindow = kWriteBackWindow;

    /// As `WriteAll`, in pieces of half the window, each sent on its way to the disk as it is written.
    bool Write(int descriptor, std::string_view bytes);

private:
    struct Range {
        std::size_t offset;
        std::size_t length;
    };
    WriteBackWindow<Range> window_;
    std::size_t written_ = 0;
};

/// Safe across threads.
class SpoolWriter {
public:
    /// How the writer holds up a file's sender while too much of what it sent waits to be written.
    struct Sender {
        /// On the sender's thread, under the writer's lock, as its piece is queued: it is to send no more until `wake`.
        std::function<void()> pause;
        /// Once there is room again, off the writer's lock, on its thread or on one that closes a file or stops it.
        std::function<void()> wake;
    };

    enum class Outcome { Written, NoRoom, Failed };
    enum class Queued { Taken, Paused, NoRoom, Failed };

    /// One file, made at its first write from the `mkostemp` pattern `path`.
    struct Target;

    /// What may wait to be written, for one file and in all; a sender is paused past either, so that one piece more of
    /// each is the most that they hold beyond, and past a quarter of `allBytes` once its file has written a window.
    /// What has been written and is not yet on the disk is bounded by `kUnsettledBytes`: past it, only bodies that have
    /// written less than a window go on, up to `kSmallUnsettledBytes`.
    /// `beforeWrite`, for tests only, is called on the writer's thread before each turn of writing.
    SpoolWriter(std::size_t perFileBytes, std::size_t allBytes, std::function<void()> beforeWrite = {});
    /// Closes and removes what is left.
    ~SpoolWriter();
    SpoolWriter(const SpoolWriter&) = delete;
    SpoolWriter& operator=(const SpoolWriter&) = delete;

    Target* Open(std::string path, Sender sender);
    /// A copy of `bytes`, to be written after what came before. `NoRoom` or `Failed`, taking nothing, once the disk
    /// has refused the file's earlier bytes so; `Failed` too once the writer is stopping.
    Queued Queue(Target* target, std::string_view bytes);
    /// Waits until all that was queued has been written, and tells how it went. Until the file is closed, the caller
    /// may then read it through `Descriptor`.
    Outcome Settle(Target* target);
    static int Descriptor(const Target* target);
    /// Drops what is still queued, and closes and removes the file on the settling thread.
    void Close(Target* target);
    /// Removes a file that its caller wrote, and closes its `descriptor` where given, on the settling thread.
    void Remove(std::string path, int descriptor = -1);
    /// Wakes every sender that is paused and takes no more pieces; files are still written, settled and closed. Returns
    /// once no sender is being woken, so that none is woken after its connection has gone with the server.
    void Stop();

    static constexpr std::size_t kUnsettledBytes = std::size_t{32} << 20;
    static constexpr std::size_t kSmallUnsettledBytes = std::size_t{256} << 20;

private:
    struct Range;
    void Work();
    /// The settling thread's.
    void SettleRanges();
    /// Under the lock: where nothing has it any longer, hands a closing file to be dropped.
    void Release(Target* target);
    /// Under the lock: the file with something queued that has written the least, or none.
    Target* Next() const;
    /// Under the lock: the senders paused that fit again, no longer paused, to be woken off the lock.
    std::vector<std::function<void()>> WakeThoseThatFit();
    bool Fits(const Target& target) const;
    /// Off the lock: what waits to be closed and removed.
    static void Drop(const std::vector<Target*>& targets);
    /// Off the lock: wakes the senders that `WakeThoseThatFit` gave, one of `waking_`, unless there are none.
    void Wake(const std::vector<std::function<void()>>& woken);

    const std::size_t perFileBytes_;
    const std::size_t allBytes_;
    const std::function<void()> beforeWrite_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::vector<Target*> open_;
    std::vector<Target*> closing_;
    std::vector<Target*> paused_;
    std::size_t queuedBytes_ = 0;
    /// Written, and not yet settled.
    std::deque<Range> unstarted_;
    WriteBackWindow<Range> started_;
    std::size_t unsettledBytes_ = 0;
    std::condition_variable settle_;
    /// Of the threads waking senders off the lock.
    int waking_ = 0;
    std::condition_variable allWoken_;
    bool stopping_ = false;
    bool ending_ = false;
    std::thread thread_;
    std::thread settler_;
};

}  // namespace vintaro::localserver
