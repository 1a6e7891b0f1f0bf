// For a test that changes what the whole process shares (a resource limit, the environment, a signal's handler): the
// change is made in a process of its own, so that no other thread of the test program sees it.
#pragma once

#include <functional>

namespace vintaro::test {

/// Runs `body` in a fresh run of the test program, which runs the current test up to this call and then `body` alone.
/// A failure inside `body` fails the test, and its messages are shown. What `body` creates it must also remove, since
/// that process ends as soon as `body` returns, and a limit that it lowers it must raise again before it returns, since
/// telling the outcome takes files and memory.
void InChildProcess(const std::function<void()>& body);

}  // namespace vintaro::test
