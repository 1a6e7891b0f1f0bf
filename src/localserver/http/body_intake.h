// Takes a request's body as the library hands it over, on the network thread: a small one into memory, counted in the
// memory budget, a larger one into its file in the spool as it arrives, counted in the spool's bounds, with its sender
// held back while too much of it waits for the disk; and says why a body was not taken.
#pragma once

#include <functional>
#include <string_view>

#include "localserver/http/body_spool.h"
#include "localserver/http/byte_budget.h"
#include "localserver/http/exchange.h"
#include "localserver/http/receive_watch.h"

namespace vintaro::localserver {

class LimitLog;

/// Past the size that the request's route takes.
Response TooLarge();
/// The same body fits once others have been carried out, which the client is told as of a busy server.
Response TooManyLarge();

class BodyIntake {
public:
    /// Answers a body while it still arrives, and has its connection closed.
    using Cut = std::function<void(Exchange& exchange, const Response& refusal)>;

    /// All but `cut` must outlive it.
    BodyIntake(std::size_t smallBodyBytes, LimitLog* limitLog, ByteBudget& budget, BodySpool& spool,
               ReceiveWatch& watch, Cut cut);

    /// One more piece of the body of the request whose connection `watch` watches; false once the body has been cut.
    bool Take(Exchange& exchange, std::string_view piece, ReceiveWatch::Entry* watch);
    /// Why the spool did not take a body, logged.
    Response SpoolRefusal(const Exchange& exchange, BodySpool::File::Written written) const;

private:
    void Note(std::string_view limit, std::string_view key) const;
    /// While too much of a body waits for the spool's writer, the library reads no more of it, and the time that it
    /// waits counts for nothing in the body's rate.
    SpoolWriter::Sender SenderOf(Exchange& exchange, ReceiveWatch::Entry* watch);
    /// False once the body has been cut.
    bool Spool(Exchange& exchange, std::string_view bytes);

    const std::size_t smallBodyBytes_;
    LimitLog* const limitLog_;
    ByteBudget& budget_;
    BodySpool& spool_;
    ReceiveWatch& watch_;
    const Cut cut_;
};

}  // namespace vintaro::localserver
