// Starting and ending the real programs.
#include <csignal>

#include <gtest/gtest.h>

#include "base/files.h"
#include "support/log_capture.h"
#include "support/program_output.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

/// Its output is the program's process id, then all that the program writes, then "exit" and its exit code.
ChildProcess Start(const std::string& program, const std::vector<std::string>& arguments) {
    // The program runs in the background so that the outer shell can wait for it and print its
    // exit code. The trap passes a TERM sent to that shell on to the program. The inner sh is
    // needed for the id: it prints its own and then becomes the program through exec, whereas $$
    // in a mere subshell would still name the outer shell.
    constexpr const char* kScript = R"(trap 'kill $!' TERM; sh -c 'echo $$; exec env "$@"' sh "$@" 2>&1 &
                                       wait $!; echo "exit $?")";
    std::vector<std::string> command{"/bin/sh",
                                     "-c",
                                     kScript,
                                     "sh",
                                     "SDL_VIDEODRIVER=dummy",
                                     "SDL_AUDIODRIVER=dummy",
                                     JoinPath(ProgramFolder(), program)};
    // Everything after the program's path reaches it unchanged as "$@", so no argument needs
    // quoting for the shell.
    command.insert(command.end(), arguments.begin(), arguments.end());
    return ChildProcess(std::move(command));
}

/// Without the process id.
std::vector<std::string> OutputOf(const std::string& program, const std::vector<std::string>& arguments) {
    ChildProcess process = Start(program, arguments);
    process.ReadLine(kPatienceMs);
    // Reading goes on until no further line comes, so after a normal end the last element is the
    // "exit" line.
    std::vector<std::string> lines;
    while (const std::optional<std::string> line = process.ReadLine(kPatienceMs)) lines.push_back(*line);
    return lines;
}

TEST(CommandLine, BothProgramsAnswerHelpAndVersion) {
    for (const std::string program : {"vintaro", "vintaro-server"}) {
        const std::string help = Join(OutputOf(program, {"--help"}), "\n");
        EXPECT_TRUE(Contains(help, "--data-dir") && help.ends_with("exit 0")) << help;
        const std::string version = Join(OutputOf(program, {"--version"}), "\n");
        EXPECT_TRUE(version.starts_with(program + " #") && version.ends_with("exit 0")) << version;
    }
}

TEST(CommandLine, ABadArgumentGetsOneLineAndExitCodeTwo) {
    // Each value is wrong in its own way; for example, 70000 is above the highest port, 65535, and
    // an IPv4 prefix has at most 32 bits.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"vintaro", {"--fast"}},
        {"vintaro", {"--size", "540"}},
        {"vintaro", {"--server", "ftp://example.org"}},
        {"vintaro-server", {"--port", "70000"}},
        {"vintaro-server", {"--trusted-proxy", "10.0.0.0/33"}},
    };
    for (const auto& [program, arguments] : cases) {
        const std::vector<std::string> lines = OutputOf(program, arguments);
        // Stops the test here if the count is wrong, since both lines are indexed below.
        ASSERT_EQ(lines.size(), 2) << Join(lines, "\n");
        EXPECT_TRUE(Contains(lines[0], arguments[0])) << lines[0];
        EXPECT_EQ(lines[1], "exit 2");
    }
}

TEST(CommandLine, ASecondStartHandsOverItsLinkAndASignalQuitsCleanly) {
    const LogCapture log;
    const TempDir data;
    ChildProcess first = Start("vintaro", {"--data-dir", data.Path()});
    // The id is the first line of output, so it has to be read before waiting for any log line.
    const int firstId = ParseInt(first.ReadLine(kPatienceMs).value()).value();
    ASSERT_TRUE(AwaitLogLine(first, "Startup: load/sync finished."));

    // The same data directory makes this start find the first one. It must hand over the link and
    // end by itself, while the first goes on running.
    EXPECT_EQ(OutputOf("vintaro", {"--data-dir", data.Path(), "https://example.org/share?gl=secret"}).back(), "exit 0");
    EXPECT_TRUE(AwaitLogLine(first, "Deep link activated: https://example.org/share"));

    // The id belongs to the program and not to the shell around it. A program that the signal
    // simply ended would be reported as 128 + 15 = 143, so "exit 0" shows that it handled the
    // signal and quit in its own way.
    kill(firstId, SIGTERM);
    EXPECT_TRUE(AwaitLogLine(first, "exit 0"));
    // The link's query carried this word; the log may name the address but not the query.
    EXPECT_FALSE(log.Contains("secret"));
}

}  // namespace
}  // namespace vintaro::test
