#include "localserver/http/receive_watch.h"

#include <algorithm>
#include <utility>

#include <sys/socket.h>

#include "localserver/http/limit_log.h"
#include "localserver/http/sending.h"

namespace vintaro::localserver {
namespace {

constexpr auto kWatchInterval = std::chrono::milliseconds(100);

}  // namespace

ReceiveWatch::ReceiveWatch(ReceiveTimes times, LimitLog* limitLog)
    : ConnectionWatch(kWatchInterval), times_(times), limitLog_(limitLog) {
    StartWatching();
}

ReceiveWatch::Entry* ReceiveWatch::Add(int socket, std::string clientKey) {
    return Keep(new Entry{.socket = socket, .clientKey = std::move(clientKey), .deadline = Clock::now() + times_.head});
}

void ReceiveWatch::BodyBegins(Entry* entry, std::string clientKey) {
    const std::lock_guard lock(mutex_);
    if (entry->cut) return;
    entry->clientKey = std::move(clientKey);
    entry->receivingHead = false;
    entry->deadline = Clock::now() + times_.bodyGrace;
}

void ReceiveWatch::AnswerLateWith(Entry* entry, std::string answer) {
    const std::lock_guard lock(mutex_);
    entry->lateAnswer = std::move(answer);
}

void ReceiveWatch::BodyGrew(Entry* entry, std::size_t received) {
    const Clock::time_point now = Clock::now();
    const std::lock_guard lock(mutex_);
    const auto earned = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(received - entry->received) / static_cast<double>(times_.minBodyBytesPerSecond)));
    entry->received = received;
    // Bytes that come early earn no more than the grace, so a body that starts fast cannot stall for long.
    if (entry->deadline) entry->deadline = std::min(*entry->deadline + earned, now + times_.bodyGrace);
    if (entry->held) entry->held = std::min<Clock::duration>(*entry->held + earned, times_.bodyGrace);
}

void ReceiveWatch::Hold(Entry* entry) {
    const std::lock_guard lock(mutex_);
    if (!entry->deadline) return;
    entry->held = *entry->deadline - Clock::now();
    entry->deadline.reset();
}

void ReceiveWatch::GoOn(Entry* entry) {
    const std::lock_guard lock(mutex_);
    if (entry->held && !entry->cut) entry->deadline = Clock::now() + *entry->held;
    entry->held.reset();
}

bool ReceiveWatch::Claim(Entry* entry) {
    const std::lock_guard lock(mutex_);
    entry->deadline.reset();
    entry->held.reset();
    return !entry->cut;
}

void ReceiveWatch::Look(Clock::time_point now) {
    for (Entry* entry : entries_) {
        if (entry->deadline && *entry->deadline < now) Cut(*entry);
    }
}

/// Under the lock, which the listener takes before it answers: so the library has written nothing of an answer, and
/// while the head or body is still arriving it writes nothing at all. The answer is small enough for the socket's
/// buffer; what does not fit at once is dropped. Shutting the socket down makes the library see the end of the stream
/// and close it on its own thread.
void ReceiveWatch::Cut(Entry& entry) {
    if (limitLog_ != nullptr) limitLog_->Note(entry.receivingHead ? "head time" : "body rate", entry.clientKey);
    SendBare(entry.socket, entry.lateAnswer.empty()
                               ? BareAnswer(Response::Error(Status::RequestTimeout, "The request arrived too slowly"))
                               : entry.lateAnswer);
    shutdown(entry.socket, SHUT_RDWR);
    entry.deadline.reset();
    entry.cut = true;
}

}  // namespace vintaro::localserver
