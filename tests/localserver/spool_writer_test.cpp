/*
 * Checks that stopping the writer waits for a wake callback that is still running. The callback
 * and the test thread hand over to each other through flags under one mutex, with one condition
 * variable announcing each change.
 */
#include "localserver/http/spool_writer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/files.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

using localserver::SpoolWriter;

TEST(SpoolWriter, StopReturnsOnlyOnceTheSendersBeingWokenAreAwake) {
    const TempDir folder;
    SpoolWriter writer(1024, 1 << 20);
    std::mutex mutex;
    std::condition_variable changed;
    bool waking = false;
    bool stopping = false;
    bool stopped = false;
    bool stoppedWhileWaking = false;
    bool awake = false;
    // The writer wakes the sender once its piece is written; meanwhile the server stops.
    SpoolWriter::Target* target =
        writer.Open(JoinPath(folder.Path(), "body-XXXXXX"),
                    {.pause = [] {},
                     .wake =
                         [&] {
                             // Each wait releases the mutex, which lets the test thread set its
                             // flags while this callback is still running.
                             std::unique_lock lock(mutex);
                             waking = true;
                             changed.notify_all();
                             changed.wait(lock, [&] { return stopping; });
                             // Long enough for a stop that does not wait to have returned.
                             changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopped; });
                             stoppedWhileWaking = stopped;
                             awake = true;
                             changed.notify_all();
                         }});
    ASSERT_EQ(writer.Queue(target, std::string(2048, 'x')), SpoolWriter::Queued::Paused);
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waking; });
        // Must be set before Stop is called: the callback waits for it, and Stop waits for the
        // callback.
        stopping = true;
        changed.notify_all();
    }
    writer.Stop();
    {
        std::unique_lock lock(mutex);
        stopped = true;
        changed.notify_all();
        // Even if Stop returned early, the callback must finish first, since it uses this
        // function's locals and sets the flag checked next.
        changed.wait(lock, [&] { return awake; });
        EXPECT_FALSE(stoppedWhileWaking);
    }
    writer.Close(target);
}

}  // namespace
}  // namespace vintaro::test
