// Hands answers to the library: from memory, counted in the memory budget until they have left, or from their file,
// so that slow readers of large answers cannot exhaust the memory. Also the bare answer that the listener writes to a
// socket itself, where the library offers no way to send one.
#pragma once

#include <string>
#include <string_view>

#include <microhttpd.h>

#include "localserver/http/memory_budget.h"
#include "localserver/http/message.h"

namespace vintaro::localserver {

class LimitLog;

/// Without byte ranges or compression; every connection serves one request. An answer held in memory that does not
/// fit the client's share of `budget` is replaced by 503.
MHD_Result Send(MHD_Connection* connection, Response response, MemoryBudget& budget, const std::string& clientKey,
                LimitLog* limitLog);

/// The answer as it goes on the wire, closing the connection; for where the library cannot send one.
std::string BareAnswer(const Response& response);

}  // namespace vintaro::localserver
