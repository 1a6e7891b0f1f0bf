// Where a connection is admitted before the library reads it: accepted on a thread of its own, counted against the
// bounds on connections, held until its head is whole, and refused there at once where the library would answer the
// head itself, in its own words, or where the head did not come in its time; or else handed to the library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <sys/socket.h>

#include "localserver/http/acceptor.h"
#include "localserver/http/connection_counts.h"
#include "localserver/http/first_bytes.h"
#include "localserver/http/lingering_close.h"

namespace vintaro::localserver {

class LimitLog;
class Service;
struct ListenerOptions;

class Admission {
public:
    /// Hands a connection whose head is whole to the library, which owns the socket from then on, and closes it itself
    /// where it cannot take it; false then.
    using HandOver = std::function<bool(int socket, const sockaddr* address, socklen_t length)>;

    /// `options`, `service` and `lingering` must outlive it.
    Admission(unsigned connectionBound, const ListenerOptions& options, const Service& service,
              LingeringClose& lingering);

    /// Begins accepting on `listening`, which stays the caller's. Throws when the server cannot start.
    void Start(int listening, HandOver handOver);
    /// Accepts no more, and closes the connections whose heads it still holds.
    void Stop();

    /// Of the connections that the library holds, counted until it closes them.
    ConnectionCounts& Counts() { return connections_; }

private:
    /// What a connection from `peer` counts against: a trusted proxy's only the total.
    std::string CountedKey(std::string_view peer) const;
    void Note(std::string_view limit, std::string_view key) const;
    /// On the acceptor's thread.
    void Admit(int socket, const sockaddr* address, socklen_t length);
    /// On the thread that waits for heads.
    void Enter(int socket, const sockaddr* address, socklen_t length, std::string_view waiting, FirstBytes::Came came);

    const ListenerOptions& options_;
    const Service& service_;
    LingeringClose& lingering_;
    ConnectionCounts connections_;
    HandOver handOver_;
    std::unique_ptr<FirstBytes> firstBytes_;
    std::unique_ptr<Acceptor> acceptor_;
};

}  // namespace vintaro::localserver
