// Another program that writes to the disk that the server writes to, as a busy machine has: a process of its own that
// writes a file at a steady rate, flushing it to the disk as it goes, and starts the file again once it is large, so
// that the disk it takes stays bounded.
#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

namespace vintaro::test {

class DiskWriter {
public:
    /// Starts writing `path` at `bytesPerSecond`, or as fast as the disk takes it for 0, for at most `mostSeconds`
    /// however long it is kept.
    DiskWriter(std::string path, std::uint64_t bytesPerSecond, double mostSeconds);
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;
    /// Stops it, if it has not been.
    ~DiskWriter();

    /// Stops it and removes its file; gives the bytes that it wrote.
    std::uint64_t Stop();

private:
    std::string path_;
    pid_t child_ = -1;
    /// Closed to stop the child.
    int stopWrite_ = -1;
    /// Where the child writes its count of bytes as it ends.
    int countRead_ = -1;
    std::uint64_t written_ = 0;
};

}  // namespace vintaro::test
