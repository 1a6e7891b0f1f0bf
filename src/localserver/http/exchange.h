// One request on its way through the listener, from its request line to the end of its answer; shared by the files
// of the listener and by no one else.
#pragma once

#include <optional>
#include <string>

#include "localserver/http/memory_budget.h"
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
    /// What the body holds of the memory budget: its buffer's capacity once past the small size.
    MemoryBudget::Claim body;
};

}  // namespace vintaro::localserver
