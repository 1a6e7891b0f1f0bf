// Reads the answers that are sent from files on threads of its own, a window at a time, so that the network thread,
// which hands them to the library, only copies what has already been read and never waits on the disk; the files are
// closed on those threads too, since closing the last descriptor of a removed file frees its blocks on the disk.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <microhttpd.h>

#include "localserver/http/byte_budget.h"

namespace vintaro::localserver {

/// A file that an answer is sent from, open, and its size.
struct AnswerFile {
    int descriptor = -1;
    std::uint64_t size = 0;
};

/// On a worker, so that the network thread does not wait on the disk for it: the file of a route's answer, open;
/// none where it has gone since the route found it.
std::optional<AnswerFile> OpenAnswerFile(const std::string& path);

/// Safe across threads.
class AnswerReader {
public:
    /// What one answer holds of the memory while it is sent: the window read ahead, and the library's block.
    static constexpr std::size_t kWindowBytes = std::size_t{64} << 10;
    static constexpr std::size_t kBlockBytes = std::size_t{16} << 10;
    /// Of an answer of `size` bytes.
    static constexpr std::size_t HeldBytes(std::uint64_t size) {
        return static_cast<std::size_t>(std::min<std::uint64_t>(size, kWindowBytes) +
                                        std::min<std::uint64_t>(size, kBlockBytes));
    }

    /// `beforeRead`, for tests only, is called on a reader's thread before each window is read.
    explicit AnswerReader(std::size_t threads, std::function<void()> beforeRead = {});
    /// Reads what is still asked for and closes what is still open; the library must have let go of every answer.
    ~AnswerReader();
    AnswerReader(const AnswerReader&) = delete;
    AnswerReader& operator=(const AnswerReader&) = delete;

    /// On the network thread: the answer of `size` bytes from `descriptor`, which it then owns, for `connection`,
    /// which it suspends while a window is being read. `claim`, which holds `HeldBytes(size)`, is given back once the
    /// answer has left. None where the library cannot make one; the descriptor is closed then all the same.
    MHD_Response* Answer(MHD_Connection* connection, int descriptor, std::uint64_t size, ByteBudget& budget,
                         ByteBudget::Claim claim);
    /// Closes a descriptor on a thread of its own.
    void Close(int descriptor);
    /// Before the library stops: reads no more windows, and fails the answers that still wait for one, whose
    /// connections it lets go on, so that none is let go on after the library has closed it.
    void Stop();

private:
    struct Stream;
    struct Job {
        enum class Kind { Fill, Dispose, Close } kind;
        Stream* stream = nullptr;
        int descriptor = -1;
    };

    static ssize_t Read(void* context, std::uint64_t position, char* into, std::size_t most);
    static void Free(void* context);
    /// Under the lock.
    void Queue(Job job);
    void Work(const std::stop_token& stop);
    /// Off the lock, on a reader's thread.
    void Fill(Stream& stream);
    void Dispose(Stream* stream);

    const std::function<void()> beforeRead_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    /// Windows queued or being read.
    int filling_ = 0;
    std::condition_variable_any filled_;
    bool stopping_ = false;
    std::vector<std::jthread> threads_;
};

}  // namespace vintaro::localserver
