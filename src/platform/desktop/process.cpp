#include "platform/desktop/process.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"

namespace vintaro {
namespace {

constexpr int kExecFailed = 127;
constexpr int kStepMs = 5;

/// Built before the fork: the child of a program with threads must not allocate.
std::vector<char*> ArgumentsOf(std::vector<std::string>& command) {
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return arguments;
}

std::optional<std::string> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    for (const std::string& folder : Split(path != nullptr ? path : "", ":", EmptyPieces::Drop)) {
        std::string program = JoinPath(folder, name);
        if (access(program.c_str(), X_OK) == 0) return program;
    }
    return std::nullopt;
}

/// 128 + N after signal N, as a shell has it.
int ExitCodeOfStatus(int status) {
    constexpr int kSignalBase = 128;
    return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalBase + WTERMSIG(status);
}

}  // namespace

bool StartDetached(std::vector<std::string> command, const std::string& inputFile, int failureWaitMs) {
    const std::optional<std::string> program = FindOnPath(command.front());
    if (!program) return false;
    const std::vector<char*> arguments = ArgumentsOf(command);

    // The program runs in a grandchild, which nobody has to wait for. The child watches it for a while and tells by
    // its own exit status whether the program gave up in that time.
    const pid_t child = fork();
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            std::signal(SIGPIPE, SIG_DFL);
            dup2(open(inputFile.c_str(), O_RDONLY), STDIN_FILENO);
            execv(program->c_str(), arguments.data());
            _exit(kExecFailed);
        }
        if (grandchild < 0) _exit(1);
        for (int waited = 0; waited < failureWaitMs; waited += kStepMs) {
            int status = 0;
            if (waitpid(grandchild, &status, WNOHANG) == grandchild) {
                _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
            }
            poll(nullptr, 0, kStepMs);
        }
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildProcess::ChildProcess(std::vector<std::string> command) {
    const std::vector<char*> arguments = ArgumentsOf(command);
    if (access(arguments[0], X_OK) != 0) throw std::system_error(errno, std::generic_category(), command.front());
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");

    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // In a group of its own, Ctrl+C in the terminal does not end it before its parent has finished with it.
        setsid();
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDOUT_FILENO);
        if (getppid() == parent) execv(arguments[0], arguments.data());
        _exit(kExecFailed);
    }
    const int forkError = errno;
    close(ends[1]);
    output_ = ends[0];
    if (pid_ < 0) {
        close(output_);
        throw std::system_error(forkError, std::generic_category(), "fork");
    }
}

ChildProcess::~ChildProcess() {
    constexpr int kGraceMs = 500;
    if (!ExitCode()) {
        kill(pid_, SIGTERM);
        // One that was stopped takes the signal only once it goes on, and would otherwise be killed after the grace.
        kill(pid_, SIGCONT);
        for (int waited = 0; waited < kGraceMs && !ExitCode(); waited += kStepMs) poll(nullptr, 0, kStepMs);
    }
    if (!exitCode_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(output_);
}

std::optional<std::string> ChildProcess::ReadLine(int timeoutMs) {
    pollfd waiting{.fd = output_, .events = POLLIN};
    char c = 0;
    while (poll(&waiting, 1, timeoutMs) > 0 && read(output_, &c, 1) == 1) {
        if (c == '\n') return std::exchange(partialLine_, {});
        partialLine_ += c;
    }
    return std::nullopt;
}

std::optional<int> ChildProcess::ExitCode() {
    int status = 0;
    if (!exitCode_ && waitpid(pid_, &status, WNOHANG) == pid_) exitCode_ = ExitCodeOfStatus(status);
    return exitCode_;
}

}  // namespace vintaro
