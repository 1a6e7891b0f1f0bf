/*
 * Each file ties a budget claim to bytes on the disk: `Append` checks the free space, raises the
 * claim and then stores the bytes, and the destructor gives the claim back and leaves the removal
 * to the writer. A body's bytes are queued with the writer, so `Settle` must have returned `Done`
 * before `ReadAll` can count on them; an answer's are written by the calling thread.
 */
#include "localserver/http/body_spool.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/files.h"

namespace vintaro::localserver {

BodySpool::BodySpool(std::string folder, Shares shares, std::uint64_t leavesFree, FreeDisk freeDisk,
                     std::function<void()> beforeWrite)
    : folder_(std::move(folder)),
      bodies_(shares.bodyBytes, shares.bodyBytesPerClient),
      strangersBodies_(shares.strangersBodyBytes, shares.bodyBytesPerClient),
      answers_(shares.answerBytes, shares.answerBytesPerClient),
      leavesFree_(leavesFree),
      freeDisk_(freeDisk ? std::move(freeDisk) : [this] { return FreeDiskUnder(folder_); }),
      writer_(kQueuedBytesPerBody, kQueuedBytes, std::move(beforeWrite)) {
    // Errors up to the check below are only collected, since that check decides: a folder that is
    // there and empty will do, whatever failed on the way.
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    for (const auto& left : std::filesystem::directory_iterator(folder_, error)) {
        std::filesystem::remove_all(left.path(), error);
    }
    if (!std::filesystem::is_directory(folder_) || !std::filesystem::is_empty(folder_)) {
        throw std::runtime_error("Cannot use the folder for request bodies: " + folder_);
    }
}

namespace {

/// Why the disk refused the last call, from `errno`.
BodySpool::File::Written Refused() {
    return errno == ENOSPC || errno == EDQUOT ? BodySpool::File::Written::NoRoom : BodySpool::File::Written::Failed;
}

}  // namespace

bool BodySpool::LeavesRoomFor(std::size_t bytes) const {
    if (leavesFree_ == 0) return true;
    // A disk that cannot be read leaves the bound to the disk itself, whose full answer comes from the write.
    const std::optional<std::uint64_t> free = freeDisk_();
    // With a floor of 1000, 200 more bytes pass at 1200 free and fail at 1199.
    return !free || *free >= leavesFree_ + bytes;
}

BodySpool::File::File(BodySpool& spool, std::string clientKey, Holds holds, SpoolWriter::Sender sender)
    : spool_(spool),
      holds_(holds),
      disk_(holds == Holds::Body            ? spool.bodies_
            : holds == Holds::StrangersBody ? spool.strangersBodies_
                                            : spool.answers_),
      claim_(std::move(clientKey)) {
    if (holds != Holds::Answer) {
        target_ = spool.writer_.Open(JoinPath(spool.folder_, "body-XXXXXX"), std::move(sender));
    }
}

BodySpool::File::~File() {
    // At once, though the file goes a moment later, on a thread of the writer's.
    disk_.Release(claim_);
    if (target_ != nullptr) {
        spool_.writer_.Close(target_);
        return;
    }
    // An empty path means that no answer file was made. The descriptor is -1 where
    // `TakeDescriptor` has handed it on, since its new owner closes it.
    if (!path_.empty()) spool_.writer_.Remove(path_, std::exchange(descriptor_, -1));
}

BodySpool::File::Written BodySpool::File::Append(std::string_view bytes) {
    if (!spool_.LeavesRoomFor(bytes.size())) return Written::BelowFloor;
    // The claim is raised to a total, not by an amount: with 300 bytes stored, 50 more ask for
    // 350. Where the write then fails, the claim stays at 350 and the size at 300 until the
    // destructor releases it.
    if (!disk_.Grow(claim_, size_ + bytes.size())) return Written::PastShare;
    if (target_ != nullptr) {
        switch (spool_.writer_.Queue(target_, bytes)) {
            case SpoolWriter::Queued::Taken:
                size_ += bytes.size();
                return Written::Done;
            case SpoolWriter::Queued::Paused:
                size_ += bytes.size();
                return Written::Paused;
            case SpoolWriter::Queued::NoRoom:
                return Written::NoRoom;
            case SpoolWriter::Queued::Failed:
                return Written::Failed;
        }
    }
    if (descriptor_ < 0) {
        std::string path = JoinPath(spool_.folder_, "answer-XXXXXX");
        // The chosen name is written into the string itself, which becomes `path_` only on
        // success, so that the destructor removes no file that was not made.
        descriptor_ = mkostemp(path.data(), O_CLOEXEC);
        if (descriptor_ < 0) return Refused();
        path_ = std::move(path);
    }
    if (!behind_.Write(descriptor_, bytes)) return Refused();
    size_ += bytes.size();
    return Written::Done;
}

BodySpool::File::Written BodySpool::File::Settle() {
    switch (spool_.writer_.Settle(target_)) {
        case SpoolWriter::Outcome::Written:
            return Written::Done;
        case SpoolWriter::Outcome::NoRoom:
            return Written::NoRoom;
        case SpoolWriter::Outcome::Failed:
            return Written::Failed;
    }
    return Written::Failed;
}

bool BodySpool::File::ReadAll(std::string& text) const {
    const int descriptor = target_ != nullptr ? SpoolWriter::Descriptor(target_) : descriptor_;
    text.resize(size_);
    for (std::size_t done = 0; done < size_;) {
        const ssize_t count = pread(descriptor, text.data() + done, size_ - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) continue;
        // A short read goes on from `done`, but 0 means that the file ends before its counted
        // size; the text then has its full length but is only partly filled.
        if (count <= 0) return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace vintaro::localserver
