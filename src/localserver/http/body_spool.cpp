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

BodySpool::BodySpool(std::string folder, Shares shares, std::uint64_t leavesFree, FreeDisk freeDisk)
    : folder_(std::move(folder)),
      bodies_(shares.bodyBytes, shares.bodyBytesPerClient),
      strangersBodies_(shares.strangersBodyBytes, shares.bodyBytesPerClient),
      answers_(shares.answerBytes, shares.answerBytesPerClient),
      leavesFree_(leavesFree),
      freeDisk_(freeDisk ? std::move(freeDisk) : [this] { return FreeDiskUnder(folder_); }) {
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
    return !free || *free >= leavesFree_ + bytes;
}

BodySpool::File::File(BodySpool& spool, std::string clientKey, Holds holds)
    : spool_(spool),
      holds_(holds),
      disk_(holds == Holds::Body            ? spool.bodies_
            : holds == Holds::StrangersBody ? spool.strangersBodies_
                                            : spool.answers_),
      claim_(std::move(clientKey)) {}

BodySpool::File::~File() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!path_.empty()) unlink(path_.c_str());
    disk_.Release(claim_);
}

BodySpool::File::Written BodySpool::File::Append(std::string_view bytes) {
    if (!spool_.LeavesRoomFor(bytes.size()) || !disk_.Grow(claim_, size_ + bytes.size())) {
        return Written::PastShare;
    }
    if (descriptor_ < 0) {
        std::string path = JoinPath(spool_.folder_, holds_ == Holds::Answer ? "answer-XXXXXX" : "body-XXXXXX");
        descriptor_ = mkostemp(path.data(), O_CLOEXEC);
        if (descriptor_ < 0) return Refused();
        path_ = std::move(path);
    }
    for (std::string_view left = bytes; !left.empty();) {
        const ssize_t count = write(descriptor_, left.data(), left.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return Refused();
        if (count == 0) return Written::Failed;
        left.remove_prefix(static_cast<std::size_t>(count));
    }
    size_ += bytes.size();
    return Written::Done;
}

bool BodySpool::File::ReadAll(std::string& text) const {
    text.resize(size_);
    for (std::size_t done = 0; done < size_;) {
        const ssize_t count = pread(descriptor_, text.data() + done, size_ - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace vintaro::localserver
