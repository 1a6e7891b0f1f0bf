#include "localserver/http/answer_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vintaro::localserver {

std::optional<AnswerFile> OpenAnswerFile(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status{};
    if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        return AnswerFile{.descriptor = descriptor, .size = static_cast<std::uint64_t>(status.st_size)};
    }
    if (descriptor >= 0) close(descriptor);
    return std::nullopt;
}

struct AnswerReader::Stream {
    AnswerReader& reader;
    MHD_Connection* connection;
    const int descriptor;
    const std::uint64_t size;
    ByteBudget& budget;
    ByteBudget::Claim claim;
    std::vector<char> window;
    std::uint64_t windowStart = 0;
    std::size_t windowBytes = 0;
    /// Where the window is being read from, while it is; the network thread leaves the window alone meanwhile.
    std::optional<std::uint64_t> reading;
    /// Until its window has been read.
    bool suspended = false;
    bool failed = false;
    /// Let go of by the library.
    bool freed = false;
};

AnswerReader::AnswerReader(std::size_t threads, std::function<void()> beforeRead) : beforeRead_(std::move(beforeRead)) {
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
    }
}

AnswerReader::~AnswerReader() {
    Stop();
    for (std::jthread& thread : threads_) thread.request_stop();
    // The threads end once nothing is left to close.
    threads_.clear();
}

MHD_Response* AnswerReader::Answer(MHD_Connection* connection, int descriptor, std::uint64_t size, ByteBudget& budget,
                                   ByteBudget::Claim claim) {
    auto* stream = new Stream{.reader = *this,
                              .connection = connection,
                              .descriptor = descriptor,
                              .size = size,
                              .budget = budget,
                              .claim = std::move(claim)};
    MHD_Response* answer = MHD_create_response_from_callback(size, std::clamp<std::uint64_t>(size, 1, kBlockBytes),
                                                             &AnswerReader::Read, stream, &AnswerReader::Free);
    if (answer == nullptr) {
        stream->budget.Release(stream->claim);
        const std::lock_guard lock(mutex_);
        Queue({.kind = Job::Kind::Dispose, .stream = stream});
    }
    return answer;
}

void AnswerReader::Close(int descriptor) {
    if (descriptor < 0) return;
    const std::lock_guard lock(mutex_);
    Queue({.kind = Job::Kind::Close, .descriptor = descriptor});
}

void AnswerReader::Stop() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    filled_.wait(lock, [this] { return filling_ == 0; });
}

void AnswerReader::Queue(Job job) {
    if (job.kind == Job::Kind::Fill) ++filling_;
    jobs_.push_back(job);
    wake_.notify_one();
}

ssize_t AnswerReader::Read(void* context, std::uint64_t position, char* into, std::size_t most) {
    auto& stream = *static_cast<Stream*>(context);
    AnswerReader& reader = stream.reader;
    const std::lock_guard lock(reader.mutex_);
    if (stream.failed) return MHD_CONTENT_READER_END_WITH_ERROR;
    if (position >= stream.size) return MHD_CONTENT_READER_END_OF_STREAM;
    const std::uint64_t windowEnd = stream.windowStart + stream.windowBytes;
    if (!stream.reading && position >= stream.windowStart && position < windowEnd) {
        const std::size_t count = std::min<std::uint64_t>(most, windowEnd - position);
        std::memcpy(into, stream.window.data() + (position - stream.windowStart), count);
        // The library holds what it took, so that the next window is read while it sends it.
        if (position + count == windowEnd && windowEnd < stream.size && !reader.stopping_) {
            stream.reading = windowEnd;
            reader.Queue({.kind = Job::Kind::Fill, .stream = &stream});
        }
        return static_cast<ssize_t>(count);
    }
    if (reader.stopping_ && !stream.reading) return MHD_CONTENT_READER_END_WITH_ERROR;
    if (!stream.reading) {
        stream.reading = position;
        reader.Queue({.kind = Job::Kind::Fill, .stream = &stream});
    }
    // Let go on by the thread that reads the window; until then the library does not ask again.
    stream.suspended = true;
    MHD_suspend_connection(stream.connection);
    return 0;
}

void AnswerReader::Free(void* context) {
    auto* stream = static_cast<Stream*>(context);
    AnswerReader& reader = stream->reader;
    // At once, though the window goes a moment later.
    stream->budget.Release(stream->claim);
    const std::lock_guard lock(reader.mutex_);
    stream->freed = true;
    // One whose window is being read goes once it has been.
    if (!stream->reading) reader.Queue({.kind = Job::Kind::Dispose, .stream = stream});
}

void AnswerReader::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
        if (jobs_.empty()) return;
        const Job job = jobs_.front();
        jobs_.pop_front();
        lock.unlock();
        switch (job.kind) {
            case Job::Kind::Fill:
                Fill(*job.stream);
                break;
            case Job::Kind::Dispose:
                Dispose(job.stream);
                break;
            case Job::Kind::Close:
                close(job.descriptor);
                break;
        }
        lock.lock();
    }
}

void AnswerReader::Fill(Stream& stream) {
    std::uint64_t from = 0;
    bool stopping = false;
    {
        const std::lock_guard lock(mutex_);
        from = *stream.reading;
        stopping = stopping_;
    }
    const std::size_t wanted = std::min<std::uint64_t>(kWindowBytes, stream.size - from);
    std::size_t done = 0;
    if (!stopping) {
        if (beforeRead_) beforeRead_();
        stream.window.resize(std::min<std::uint64_t>(kWindowBytes, stream.size));
        while (done < wanted) {
            const ssize_t count =
                pread(stream.descriptor, stream.window.data() + done, wanted - done, static_cast<off_t>(from + done));
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            done += static_cast<std::size_t>(count);
        }
    }
    MHD_Connection* suspended = nullptr;
    bool freed = false;
    {
        const std::lock_guard lock(mutex_);
        stream.windowStart = from;
        stream.windowBytes = done;
        // A file cut short since it was written is an answer that cannot be finished.
        stream.failed = stream.failed || done < wanted;
        stream.reading.reset();
        if (stream.suspended) suspended = stream.connection;
        stream.suspended = false;
        freed = stream.freed;
    }
    // Off the lock, which the library's calls take. A suspended connection is not closed, unless the library stops,
    // which waits until this has been done.
    if (suspended != nullptr) MHD_resume_connection(suspended);
    {
        const std::lock_guard lock(mutex_);
        --filling_;
        filled_.notify_all();
    }
    if (freed) Dispose(&stream);
}

void AnswerReader::Dispose(Stream* stream) {
    close(stream->descriptor);
    delete stream;
}

}  // namespace vintaro::localserver
