// Where request bodies past a small size wait between their arrival and their request's run, and answers past it
// between being built and having left: each in a file of its own in the spool folder, a body written piece by piece as
// it arrives and removed with its request, an answer written once and removed when it has been sent, so that slow
// senders and slow readers hold the disk rather than the memory. What the files take is bounded in all and for one
// client, for bodies and for answers apart, counted as the bytes are written, and they never take the disk below a
// floor of free space. Bodies are written by the spool's writer, off the thread that takes them (see `SpoolWriter`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "localserver/http/byte_budget.h"
#include "localserver/http/spool_writer.h"

namespace vintaro::localserver {

/// Safe across threads; each file is used by one thread at a time.
class BodySpool {
public:
    /// The bytes that may still be written to the disk under the folder; nothing when that cannot be read.
    using FreeDisk = std::function<std::optional<std::uint64_t>()>;

    /// Bounds on what bodies may take, in all and for one client, and apart from them what the bodies that nobody
    /// vouched for may take, with the same share for one client, and what answers may take.
    struct Shares {
        std::size_t bodyBytes = 0;
        std::size_t bodyBytesPerClient = 0;
        std::size_t strangersBodyBytes = 0;
        std::size_t answerBytes = 0;
        std::size_t answerBytesPerClient = 0;
    };

    /// Makes `folder` where it is missing and empties it, since what is left there belonged to requests of an earlier
    /// run. The files leave `leavesFree` bytes of the disk free; without `freeDisk`, the disk under `folder` is asked.
    /// `beforeWrite`, for tests only, is called on the writer's thread before each turn of writing. Throws where the
    /// folder cannot be used.
    BodySpool(std::string folder, Shares shares, std::uint64_t leavesFree = 0, FreeDisk freeDisk = {},
              std::function<void()> beforeWrite = {});

    /// What bodies on their way to the disk may hold of the memory, for one body and in all; a body's sender is paused
    /// past either.
    static constexpr std::size_t kQueuedBytesPerBody = std::size_t{1} << 20;
    static constexpr std::size_t kQueuedBytes = std::size_t{128} << 20;

    /// Wakes every body's sender that is paused, and takes no more bodies.
    void Stop() { writer_.Stop(); }

    /// Of the bodies' share.
    std::size_t PerClient() const { return bodies_.PerClient(); }

    /// A body whose head the service vouched for, one that nobody did, or an answer.
    enum class Holds { Body, StrangersBody, Answer };

    /// One body's or answer's file, made at its first byte. A body's is written by the spool's writer, which pauses
    /// its `sender` while too much of it waits; an answer's by the caller.
    class File {
    public:
        File(BodySpool& spool, std::string clientKey, Holds holds = Holds::Body, SpoolWriter::Sender sender = {});
        /// Gives back what the file held, and has the spool's writer close and remove it.
        ~File();
        File(const File&) = delete;
        File& operator=(const File&) = delete;

        enum class Written { Done, Paused, PastShare, BelowFloor, NoRoom, Failed };
        /// `PastShare`, changing nothing, where the bytes would pass the spool's bounds, and `BelowFloor` where they
        /// would take the disk below the free space that the spool leaves; `NoRoom` where the disk had no space left
        /// for them, and `Failed` where it refused them otherwise, after either of which the file is of no use. A
        /// body's bytes are only queued: `Paused` where its sender has been paused, and the disk's refusal of earlier
        /// bytes comes with later ones or from `Settle`.
        Written Append(std::string_view bytes);
        /// A body's, on a thread that may wait: once all of it has been written, `Done`, `NoRoom` or `Failed`.
        Written Settle();
        std::size_t Size() const { return size_; }
        /// The whole body, once settled; false where it cannot be read back.
        bool ReadAll(std::string& text) const;
        /// Empty until the first byte.
        const std::string& Path() const { return path_; }
        /// Hands the file, open, to whoever sends it, who then closes it, so that sending it takes no descriptor more;
        /// it is still removed, and its share given back, with this.
        int TakeDescriptor() { return std::exchange(descriptor_, -1); }

    private:
        BodySpool& spool_;
        const Holds holds_;
        ByteBudget& disk_;
        ByteBudget::Claim claim_;
        /// A body's, with the writer.
        SpoolWriter::Target* target_ = nullptr;
        /// An answer's.
        std::string path_;
        int descriptor_ = -1;
        WriteBehind behind_;
        std::size_t size_ = 0;
    };

private:
    /// Whether `bytes` more leave the disk as free as the spool must.
    bool LeavesRoomFor(std::size_t bytes) const;

    const std::string folder_;
    ByteBudget bodies_;
    ByteBudget strangersBodies_;
    ByteBudget answers_;
    const std::uint64_t leavesFree_;
    const FreeDisk freeDisk_;
    /// Last, so that it has closed every file before the rest goes.
    SpoolWriter writer_;
};

}  // namespace vintaro::localserver
