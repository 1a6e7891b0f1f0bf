#include "localserver/http/spool_writer.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <linux/ioprio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vintaro::localserver {
namespace {

/// What the writer takes of one file at a turn before it looks which file is next.
constexpr std::size_t kTurnBytes = std::size_t{256} << 10;

/// Waits until the range is on the disk, and drops it from the cache.
void WaitAndDrop(int descriptor, std::size_t offset, std::size_t length) {
    sync_file_range(descriptor, static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    posix_fadvise(descriptor, static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_DONTNEED);
}

void Start(int descriptor, std::size_t offset, std::size_t length) {
    // Where the file system cannot, the kernel's own write-back remains.
    sync_file_range(descriptor, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

}  // namespace

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool WriteBehind::Write(int descriptor, std::string_view bytes) {
    for (std::size_t piece = kWriteBackWindow / 2; !bytes.empty(); bytes.remove_prefix(piece)) {
        piece = std::min(piece, bytes.size());
        if (!WriteAll(descriptor, bytes.substr(0, piece))) return false;
        Start(descriptor, written_, piece);
        window_.Began({written_, piece});
        written_ += piece;
        while (!window_.HasRoom()) {
            const Range oldest = window_.TakeOldest();
            WaitAndDrop(descriptor, oldest.offset, oldest.length);
            window_.Settled(oldest);
        }
    }
    return true;
}

struct SpoolWriter::Target {
    std::string path;
    Sender sender;
    int descriptor = -1;
    /// Whether the file is there to be removed.
    bool made = false;
    std::deque<std::string> pieces;
    std::size_t queued = 0;
    std::size_t written = 0;
    Outcome outcome = Outcome::Written;
    /// With the writer, off its lock.
    bool busy = false;
    /// Its ranges that the settling thread has yet to finish with.
    int ranges = 0;
    bool paused = false;
    bool closing = false;
};

struct SpoolWriter::Range {
    Target* target;
    std::size_t offset;
    std::size_t length;
};

SpoolWriter::SpoolWriter(std::size_t perFileBytes, std::size_t allBytes, std::function<void()> beforeWrite)
    : perFileBytes_(perFileBytes),
      allBytes_(allBytes),
      beforeWrite_(std::move(beforeWrite)),
      thread_([this] { Work(); }),
      settler_([this] { SettleRanges(); }) {}

SpoolWriter::~SpoolWriter() {
    Stop();
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    settle_.notify_all();
    thread_.join();
    settler_.join();
    for (Target* target : open_) closing_.push_back(target);
    open_.clear();
    Drop(std::exchange(closing_, {}));
}

SpoolWriter::Target* SpoolWriter::Open(std::string path, Sender sender) {
    auto* target = new Target{.path = std::move(path), .sender = std::move(sender)};
    const std::lock_guard lock(mutex_);
    open_.push_back(target);
    return target;
}

SpoolWriter::Queued SpoolWriter::Queue(Target* target, std::string_view bytes) {
    const std::lock_guard lock(mutex_);
    if (target->outcome == Outcome::NoRoom) return Queued::NoRoom;
    if (stopping_ || target->outcome == Outcome::Failed) return Queued::Failed;
    target->pieces.emplace_back(bytes);
    target->queued += bytes.size();
    queuedBytes_ += bytes.size();
    wake_.notify_all();
    if (target->paused) return Queued::Paused;
    if (Fits(*target)) return Queued::Taken;
    target->paused = true;
    paused_.push_back(target);
    if (target->sender.pause) target->sender.pause();
    return Queued::Paused;
}

SpoolWriter::Outcome SpoolWriter::Settle(Target* target) {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return target->queued == 0 && !target->busy; });
    return target->outcome;
}

int SpoolWriter::Descriptor(const Target* target) {
    return target->descriptor;
}

void SpoolWriter::Close(Target* target) {
    std::vector<std::function<void()>> woken;
    {
        const std::lock_guard lock(mutex_);
        target->closing = true;
        queuedBytes_ -= target->queued;
        target->queued = 0;
        target->pieces.clear();
        std::erase(paused_, target);
        Release(target);
        woken = WakeThoseThatFit();
        if (!woken.empty()) ++waking_;
    }
    wake_.notify_all();
    Wake(woken);
}

void SpoolWriter::Wake(const std::vector<std::function<void()>>& woken) {
    if (woken.empty()) return;
    for (const auto& wake : woken) wake();
    {
        const std::lock_guard lock(mutex_);
        --waking_;
    }
    allWoken_.notify_all();
}

void SpoolWriter::Release(Target* target) {
    if (!target->closing || target->busy || target->ranges > 0) return;
    std::erase(open_, target);
    closing_.push_back(target);
    settle_.notify_one();
}

void SpoolWriter::Remove(std::string path, int descriptor) {
    auto* target = new Target{.path = std::move(path), .descriptor = descriptor, .made = true};
    {
        const std::lock_guard lock(mutex_);
        closing_.push_back(target);
    }
    settle_.notify_one();
}

void SpoolWriter::Stop() {
    std::vector<std::function<void()>> woken;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Target* target : std::exchange(paused_, {})) {
            target->paused = false;
            if (target->sender.wake) woken.push_back(target->sender.wake);
        }
    }
    for (const auto& wake : woken) wake();
    // Nobody is paused any more, so that only those woken already may still be at it.
    std::unique_lock lock(mutex_);
    allWoken_.wait(lock, [this] { return waking_ == 0; });
}

bool SpoolWriter::Fits(const Target& target) const {
    // Bodies that have written little go on past a quarter of the bound in all, so that a crowd of large ones that the
    // disk holds up does not hold up a small one that has just begun.
    return target.queued <= perFileBytes_ &&
           (queuedBytes_ <= allBytes_ / 4 || (target.written < kWriteBackWindow && queuedBytes_ <= allBytes_));
}

std::vector<std::function<void()>> SpoolWriter::WakeThoseThatFit() {
    std::vector<std::function<void()>> woken;
    std::erase_if(paused_, [&](Target* target) {
        if (!Fits(*target)) return false;
        target->paused = false;
        if (target->sender.wake) woken.push_back(target->sender.wake);
        return true;
    });
    return woken;
}

SpoolWriter::Target* SpoolWriter::Next() const {
    Target* next = nullptr;
    for (Target* target : open_) {
        // The file that has written least goes first, so that a crowd of large bodies delays a small one by no more
        // than a turn each, however much they send.
        if (target->queued > 0 && !target->busy && (next == nullptr || target->written < next->written)) {
            next = target;
        }
    }
    // While the disk is slow to take what was written, the bodies that have sent the most wait for it.
    if (next == nullptr || unsettledBytes_ < kUnsettledBytes) return next;
    return next->written < kWriteBackWindow && unsettledBytes_ < kSmallUnsettledBytes ? next : nullptr;
}

void SpoolWriter::Drop(const std::vector<Target*>& targets) {
    for (Target* target : targets) {
        if (target->descriptor >= 0) close(target->descriptor);
        if (target->made) unlink(target->path.c_str());
        delete target;
    }
}

void SpoolWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Target* next = nullptr;
        wake_.wait(lock, [&] {
            next = Next();
            return ending_ || next != nullptr;
        });
        if (next == nullptr) return;

        std::vector<std::string> pieces;
        std::size_t bytes = 0;
        while (!next->pieces.empty() && bytes < kTurnBytes) {
            bytes += next->pieces.front().size();
            pieces.push_back(std::move(next->pieces.front()));
            next->pieces.pop_front();
        }
        next->busy = true;
        const std::size_t offset = next->written;
        lock.unlock();

        if (beforeWrite_) beforeWrite_();
        Outcome outcome = Outcome::Written;
        if (next->descriptor < 0) {
            next->descriptor = mkostemp(next->path.data(), O_CLOEXEC);
            next->made = next->descriptor >= 0;
        }
        std::size_t written = 0;
        for (const std::string& piece : pieces) {
            if (next->descriptor < 0 || !WriteAll(next->descriptor, piece)) {
                outcome = errno == ENOSPC || errno == EDQUOT ? Outcome::NoRoom : Outcome::Failed;
                break;
            }
            written += piece.size();
        }

        lock.lock();
        next->busy = false;
        next->written += written;
        if (written > 0) {
            unstarted_.push_back({next, offset, written});
            ++next->ranges;
            unsettledBytes_ += written;
            settle_.notify_one();
        }
        if (!next->closing) {
            next->queued -= bytes;
            queuedBytes_ -= bytes;
            if (outcome != Outcome::Written) {
                next->outcome = outcome;
                queuedBytes_ -= next->queued;
                next->queued = 0;
                next->pieces.clear();
            }
        }
        Release(next);
        const std::vector<std::function<void()>> woken = WakeThoseThatFit();
        settled_.notify_all();
        if (!woken.empty()) {
            ++waking_;
            lock.unlock();
            Wake(woken);
            lock.lock();
        }
    }
}

void SpoolWriter::SettleRanges() {
    // The bodies' way to the disk yields to the database's and to every other writer's, which wait on it; the
    // scheduler still serves it once it has waited a while. A failure leaves the thread as it was.
    syscall(SYS_ioprio_set, IOPRIO_WHO_PROCESS, static_cast<int>(gettid()), IOPRIO_PRIO_VALUE(IOPRIO_CLASS_IDLE, 0));
    std::unique_lock lock(mutex_);
    for (;;) {
        settle_.wait(lock,
                     [this] { return ending_ || !closing_.empty() || !unstarted_.empty() || started_.AnyUnderWay(); });
        if (ending_) return;
        // Here rather than on the writer, since removing a file waits for what of it is on its way to the disk.
        if (!closing_.empty()) {
            const std::vector<Target*> closing = std::exchange(closing_, {});
            lock.unlock();
            Drop(closing);
            lock.lock();
            continue;
        }
        const bool start = !unstarted_.empty() && started_.HasRoom();
        Range range{};
        if (start) {
            range = unstarted_.front();
            unstarted_.pop_front();
        } else {
            range = started_.TakeOldest();
        }
        Target* target = range.target;
        // What goes with its file need never reach the disk.
        const bool wanted = !target->closing;
        if (start && wanted) started_.Began(range);
        if (wanted) {
            lock.unlock();
            if (start) {
                Start(target->descriptor, range.offset, range.length);
            } else {
                WaitAndDrop(target->descriptor, range.offset, range.length);
            }
            lock.lock();
        }
        if (!start) started_.Settled(range);
        if (!start || !wanted) {
            unsettledBytes_ -= range.length;
            --target->ranges;
            Release(target);
            wake_.notify_all();
        }
    }
}

}  // namespace vintaro::localserver
