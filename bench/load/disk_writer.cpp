#include "load/disk_writer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vintaro::test {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
/// Flushed to the disk each time this much more has been written, as a program that keeps its data does.
constexpr std::uint64_t kFlushEvery = std::uint64_t{8} << 20;
/// The file starts again from nothing at this size.
constexpr std::uint64_t kMostFileBytes = std::uint64_t{1} << 30;

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The child's whole life, in calls that are safe after a fork of a process with threads.
[[noreturn]] void Write(const char* path, const char* block, std::uint64_t bytesPerSecond, double mostSeconds,
                        int stopRead, int countWrite) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // None of the benchmark's connections stays open here once the benchmark closes it.
    const auto [low, high] = std::minmax(stopRead, countWrite);
    close_range(3, low - 1, 0);
    close_range(low + 1, high - 1, 0);
    close_range(high + 1, ~0U, 0);
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::uint64_t written = 0;
    std::uint64_t inFile = 0;
    std::uint64_t unflushed = 0;
    const double start = MonotonicSeconds();
    pollfd stop{.fd = stopRead, .events = POLLIN, .revents = 0};
    while (file >= 0 && MonotonicSeconds() - start < mostSeconds && poll(&stop, 1, 0) == 0) {
        // Ahead of its rate, it waits; the pipe's end, closed to stop it, ends the wait. Without a rate it writes as
        // fast as the disk takes it.
        const double due = bytesPerSecond == 0 ? 0 : static_cast<double>(written) / static_cast<double>(bytesPerSecond);
        const double ahead = due - (MonotonicSeconds() - start);
        if (ahead > 0) {
            if (poll(&stop, 1, static_cast<int>(ahead * 1000) + 1) != 0) break;
            continue;
        }
        const ssize_t done = write(file, block, kBlockBytes);
        if (done <= 0) break;
        written += static_cast<std::uint64_t>(done);
        inFile += static_cast<std::uint64_t>(done);
        unflushed += static_cast<std::uint64_t>(done);
        if (unflushed >= kFlushEvery) {
            fdatasync(file);
            unflushed = 0;
        }
        if (inFile >= kMostFileBytes) {
            ftruncate(file, 0);
            lseek(file, 0, SEEK_SET);
            inFile = 0;
        }
    }
    if (file >= 0) close(file);
    unlink(path);
    [[maybe_unused]] const ssize_t told = write(countWrite, &written, sizeof written);
    _exit(0);
}

}  // namespace

DiskWriter::DiskWriter(std::string path, std::uint64_t bytesPerSecond, double mostSeconds) : path_(std::move(path)) {
    // Made before the fork, since the child may not allocate.
    std::vector<char> block(kBlockBytes);
    for (std::size_t at = 0; at < block.size(); ++at) block[at] = static_cast<char>(at * 2654435761U >> 24);
    int stop[2];
    int count[2];
    if (pipe2(stop, O_CLOEXEC) != 0) throw std::runtime_error("Cannot start the disk writer");
    if (pipe2(count, O_CLOEXEC) != 0) {
        close(stop[0]);
        close(stop[1]);
        throw std::runtime_error("Cannot start the disk writer");
    }
    child_ = fork();
    if (child_ == 0) {
        close(stop[1]);
        close(count[0]);
        Write(path_.c_str(), block.data(), bytesPerSecond, mostSeconds, stop[0], count[1]);
    }
    close(stop[0]);
    close(count[1]);
    stopWrite_ = stop[1];
    countRead_ = count[0];
    if (child_ < 0) {
        Stop();
        throw std::runtime_error("Cannot start the disk writer");
    }
}

DiskWriter::~DiskWriter() {
    Stop();
}

std::uint64_t DiskWriter::Stop() {
    if (stopWrite_ >= 0) close(stopWrite_);
    stopWrite_ = -1;
    if (child_ > 0) {
        std::uint64_t written = 0;
        if (read(countRead_, &written, sizeof written) == sizeof written) written_ = written;
        while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }
    if (countRead_ >= 0) close(countRead_);
    countRead_ = -1;
    unlink(path_.c_str());
    return written_;
}

}  // namespace vintaro::test
