// One request on its way through the listener, from its request line to the end of its answer; shared by the files
// of the listener and by no one else.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "localserver/http/answer_reader.h"
#include "localserver/http/body_spool.h"
#include "localserver/http/byte_budget.h"
#include "localserver/http/message.h"

struct MHD_Connection;

namespace vintaro::localserver {

class ReceiveWatch;

struct Exchange {
    /// Set once the head has been read.
    MHD_Connection* connection = nullptr;
    Request request;
    RequestTraits traits;
    /// What per-client limits count this request by.
    std::string clientKey;
    /// Answered before its body was read; whatever else arrives is dropped.
    bool answered = false;
    /// With the workers of its lane, its connection suspended.
    bool handedOver = false;
    /// Left by a worker for the network thread.
    std::optional<Response> answer;
    /// The length that the head declares; none for a chunked body.
    std::optional<std::size_t> declaredLength;
    /// Of the body, so far.
    std::size_t received = 0;
    /// The body once it has passed the small size; until its request runs, none of it is then in memory.
    std::unique_ptr<BodySpool::File> spooled;
    /// The answer once it has passed the small size, until it has left; it is then sent from this file.
    std::unique_ptr<BodySpool::File> spooledAnswer;
    /// The file that the answer is sent from, opened by the worker, until it is handed to the library.
    AnswerFile answerFile;
    /// What the body, and then the answer, hold of the memory budget while they are in memory.
    ByteBudget::Claim memory;
};

}  // namespace vintaro::localserver
