// The exchange that the server's fuzz targets make with it, which must find fault with the server alone.
#include <atomic>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "../../fuzz/server_fuzz_support.h"
#include "support/in_child_process.h"

namespace vintaro::test {
namespace {

/// Counted by the timer's signal, which may only write to a file.
int ticks = -1;

// The fuzzer's timer interrupts waits without restarting them, as this one does; the answer comes only after the
// exchange has been interrupted a few times.
TEST(FuzzExchange, AWaitThatATimerInterruptsIsNoFinding) {
    InChildProcess([] {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        // Threads made now inherit the mask, so that the signal interrupts this thread alone.
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        ticks = eventfd(0, EFD_CLOEXEC);
        const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listening, 1), 0);
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
        std::jthread answerer([listening] {
            const int connection = accept(listening, nullptr, nullptr);
            std::uint64_t seen = 0;
            constexpr std::uint64_t kInterruptions = 3;
            for (std::uint64_t count = 0; seen < kInterruptions; seen += count) {
                pollfd tick{.fd = ticks, .events = POLLIN};
                poll(&tick, 1, -1);
                read(ticks, &count, sizeof count);
            }
            constexpr std::string_view kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
            send(connection, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
            close(connection);
        });

        struct sigaction interrupt{};
        interrupt.sa_handler = [](int) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(ticks, &one, sizeof one);
        };
        struct sigaction before{};
        sigaction(SIGALRM, &interrupt, &before);
        pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
        constexpr timeval kOften{.tv_sec = 0, .tv_usec = 2000};
        const itimerval timer{.it_interval = kOften, .it_value = kOften};
        setitimer(ITIMER_REAL, &timer, nullptr);

        const std::string answer = Exchange(ntohs(address.sin_port), "GET /health HTTP/1.1\r\n\r\n");

        const itimerval stopped{};
        setitimer(ITIMER_REAL, &stopped, nullptr);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        sigaction(SIGALRM, &before, nullptr);
        answerer.join();
        close(listening);
        close(ticks);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    });
}

}  // namespace
}  // namespace vintaro::test
