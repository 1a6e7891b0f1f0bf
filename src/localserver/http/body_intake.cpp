/*
 * Pieces come through `Take` one by one, and the exchange carries the state between them: the
 * count so far, the memory claim, the body's text and, once made, its spool file. A body starts in
 * memory or goes straight to a file, and may move from memory to a file but not back. A refusal
 * goes out through the cut callback, and the false that follows tells the caller to stop.
 */
#include "localserver/http/body_intake.h"

#include <memory>
#include <string>
#include <utility>

#include <microhttpd.h>

#include "localserver/http/limit_log.h"

namespace vintaro::localserver {

Response TooLarge() {
    return Response::Error(Status::PayloadTooLarge, "Request too large");
}

Response TooManyLarge() {
    return Response::Error(Status::Unavailable, std::string(kBusyDetail));
}

BodyIntake::BodyIntake(std::size_t smallBodyBytes, LimitLog* limitLog, ByteBudget& budget, BodySpool& spool,
                       ReceiveWatch& watch, Cut cut)
    : smallBodyBytes_(smallBodyBytes),
      limitLog_(limitLog),
      budget_(budget),
      spool_(spool),
      watch_(watch),
      cut_(std::move(cut)) {}

void BodyIntake::Note(std::string_view limit, std::string_view key) const {
    if (limitLog_ != nullptr) limitLog_->Note(limit, key);
}

/// A body that fits the small size stays in memory, in a buffer made once; a larger one goes to its file as it
/// arrives, so that a declared length holds nothing until it has been sent.
bool BodyIntake::Take(Exchange& exchange, std::string_view piece, ReceiveWatch::Entry* watch) {
    const std::size_t received = exchange.received + piece.size();
    if (received > exchange.traits.maxBodyBytes) {
        Note("body size", exchange.clientKey);
        cut_(exchange, TooLarge());
        return false;
    }
    exchange.received = received;
    std::string& body = exchange.request.body;
    // Without a declared length, the whole small size is claimed and reserved. With a small size
    // of 100 and two undeclared pieces of 60, the first stays in memory; the second makes 120, so
    // the held 60 move to the file ahead of it. A declared 120 goes there from its first piece.
    const std::size_t expected = exchange.declaredLength.value_or(smallBodyBytes_);
    if (!exchange.spooled && received <= smallBodyBytes_ && expected <= smallBodyBytes_) {
        if (body.capacity() < received) {
            if (!budget_.Grow(exchange.memory, expected)) {
                Note("memory for bodies", exchange.clientKey);
                cut_(exchange, TooManyLarge());
                return false;
            }
            body.reserve(expected);
        }
        body.append(piece);
    } else {
        if (!exchange.spooled) {
            exchange.spooled = std::make_unique<BodySpool::File>(
                spool_, exchange.clientKey,
                exchange.traits.sender == Sender::Known ? BodySpool::Holds::Body : BodySpool::Holds::StrangersBody,
                SenderOf(exchange, watch));
            std::string held = std::move(body);
            // A moved-from string has no certain content, so it is emptied outright. The held
            // bytes must reach the file before the current piece, or the body would be out of
            // order.
            body = {};
            budget_.Release(exchange.memory);
            if (!Spool(exchange, held)) return false;
        }
        if (!Spool(exchange, piece)) return false;
    }
    watch_.BodyGrew(watch, received);
    return true;
}

SpoolWriter::Sender BodyIntake::SenderOf(Exchange& exchange, ReceiveWatch::Entry* watch) {
    MHD_Connection* connection = exchange.connection;
    return {.pause =
                [this, connection, watch] {
                    watch_.Hold(watch);
                    MHD_suspend_connection(connection);
                },
            .wake =
                [this, connection, watch] {
                    // The watch goes on first, since the network thread may take up a resumed
                    // connection at once.
                    watch_.GoOn(watch);
                    MHD_resume_connection(connection);
                }};
}

bool BodyIntake::Spool(Exchange& exchange, std::string_view bytes) {
    if (bytes.empty()) return true;
    const BodySpool::File::Written written = exchange.spooled->Append(bytes);
    // Paused bytes have been queued all the same, so they count as taken; only later pieces are
    // held off.
    if (written == BodySpool::File::Written::Done || written == BodySpool::File::Written::Paused) return true;
    cut_(exchange, SpoolRefusal(exchange, written));
    return false;
}

Response BodyIntake::SpoolRefusal(const Exchange& exchange, BodySpool::File::Written written) const {
    switch (written) {
        case BodySpool::File::Written::PastShare:
            Note("disk for bodies", exchange.clientKey);
            return TooManyLarge();
        // A shortage of the disk itself concerns more than this client, so it is logged without a
        // key and answered with another status than a full share.
        case BodySpool::File::Written::BelowFloor:
            if (limitLog_ != nullptr) limitLog_->NoteForAll("free disk floor");
            return Response::Error(Status::InsufficientStorage, std::string(kNoRoomDetail));
        case BodySpool::File::Written::NoRoom:
            if (limitLog_ != nullptr) limitLog_->NoteForAll("disk full");
            return Response::Error(Status::InsufficientStorage, std::string(kNoRoomDetail));
        default:
            Note("disk for bodies", exchange.clientKey);
            return Response::Error(Status::Unavailable, std::string(kBusyDetail));
    }
}

}  // namespace vintaro::localserver
