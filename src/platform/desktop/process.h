// Starts other programs, never through a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vintaro {

/// Starts a program found on PATH and lets it go its own way. False when it is not installed, or when it ends
/// unsuccessfully within `failureWaitMs`, which is waited for only as long as it runs.
bool StartDetached(std::vector<std::string> command, const std::string& inputFile = "/dev/null", int failureWaitMs = 0);

/// A program that ends with this object, and also when this process is killed. One that does not end within half a
/// second of being asked is killed, so that the game never outlives its window by much.
class ChildProcess {
public:
    /// The first word is the path of the program. Throws when no process can be made.
    explicit ChildProcess(std::vector<std::string> command);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// The next line of its standard output; nothing when it ends or stays silent for that long. A line that has only
    /// begun to arrive is kept for the next call.
    std::optional<std::string> ReadLine(int timeoutMs);

    /// Without waiting: nothing while it runs, else its exit code, or 128 + the signal that ended it.
    std::optional<int> ExitCode();
    int Id() const { return pid_; }

private:
    int pid_ = -1;
    int output_ = -1;
    std::string partialLine_;
    std::optional<int> exitCode_;
};

}  // namespace vintaro
