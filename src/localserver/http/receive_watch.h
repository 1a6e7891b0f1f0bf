// Bounds how long a request may take to arrive: its head within a fixed time of the connection's start, its body at
// a least rate, falling behind it by no more than a grace. A request that falls behind is answered 408 on its socket,
// which is then shut, from a thread of its own, since the library wakes for nothing while a client sends nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "localserver/http/connection_watch.h"

namespace vintaro::localserver {

class LimitLog;

/// The head arrives within `head`; the body at `minBodyBytesPerSecond`, falling behind that rate by `bodyGrace` at
/// most, however far ahead of it it was before. Both end before the listener's idle time-out, so that a request that
/// arrives too slowly is answered.
struct ReceiveTimes {
    std::chrono::milliseconds head{8'000};
    std::chrono::milliseconds bodyGrace{8'000};
    std::size_t minBodyBytesPerSecond = std::size_t{16} << 10;
};

/// One connection's watch; the listener keeps it as the connection's context.
struct ReceiveWatchEntry {
    int socket = -1;
    /// What the limits count its client by.
    std::string clientKey;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    /// Of the body, so far.
    std::size_t received = 0;
    /// What was left of its time when the server stopped taking its body, until it takes it again.
    std::optional<std::chrono::steady_clock::duration> held;
    /// Whether its deadline is the head's rather than the body's.
    bool receivingHead = true;
    /// Answered by the watch and shut; the listener must not answer it too.
    bool cut = false;
    /// What the watch answers, bare, once the body falls behind; a plain one while none is given.
    std::string lateAnswer;
};

/// Safe across threads.
class ReceiveWatch final : public ConnectionWatch<ReceiveWatchEntry> {
public:
    using Entry = ReceiveWatchEntry;

    ReceiveWatch(ReceiveTimes times, LimitLog* limitLog);
    ~ReceiveWatch() { Stop(); }

    Entry* Add(int socket, std::string clientKey);
    /// The head has arrived; from now on the body's rate counts, under the client's own key.
    void BodyBegins(Entry* entry, std::string clientKey);
    /// The answer that tells the client its body came too slowly, in the form in which it reads answers.
    void AnswerLateWith(Entry* entry, std::string answer);
    /// `received` bytes of the body have arrived in all.
    void BodyGrew(Entry* entry, std::size_t received);
    /// The server takes no more of the body for a while, and then takes it again: the time between counts for nothing.
    void Hold(Entry* entry);
    void GoOn(Entry* entry);
    /// Stops watching so that the listener may answer; false once the watch has cut the connection.
    bool Claim(Entry* entry);

private:
    void Look(Clock::time_point now) override;
    void Cut(Entry& entry);

    const ReceiveTimes times_;
    LimitLog* const limitLog_;
};

}  // namespace vintaro::localserver
