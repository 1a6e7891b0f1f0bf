// Hands answers to the library: from memory, counted in the memory budget until they have left, or from their file,
// so that slow readers of large answers cannot exhaust the memory. Also the bare answer that the listener writes to a
// socket itself, where the library offers no way to send one.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <microhttpd.h>

#include "localserver/http/answer_reader.h"
#include "localserver/http/byte_budget.h"
#include "localserver/http/message.h"

namespace vintaro::localserver {

class LimitLog;

/// Counts an answer held in memory under `claim` from the moment it is made, or replaces it by 503 where it does not
/// fit the budget; an answer from a file holds nothing.
void CountAnswer(Response& response, ByteBudget& budget, ByteBudget::Claim& claim, LimitLog* limitLog);

/// Without byte ranges or compression; every connection serves one request. The answer is counted under `claim` until
/// it has left, as `CountAnswer` does. An answer from a file is sent from `file`, which the answer then owns, read by
/// `reader`; the file is opened here only where it is not given. Once a large answer held in memory has left,
/// `trimDue` is set, so that the memory is given back to the system.
MHD_Result Send(MHD_Connection* connection, Response response, ByteBudget& budget, ByteBudget::Claim claim,
                LimitLog* limitLog, AnswerReader& reader, std::atomic<bool>& trimDue, AnswerFile file = {});

/// The header lines that every answer carries, from the library or bare, beside its length.
std::vector<std::pair<std::string, std::string>> HeaderLinesOf(const Response& response);

/// The answer as it goes on the wire, closing the connection; for where the library cannot send one.
std::string BareAnswer(const Response& response);

/// Writes what fits of a bare answer at once, for a connection whose client has sent nothing that the library reads
/// after it: the answer is small enough for the socket's buffer, and what does not fit is dropped.
void SendBare(int socket, std::string_view answer);

/// Sends a refusal bare and ends the sending side, so that the client reads it whole before the connection closes;
/// for a connection that the library is not reading from.
void RefuseAndHalfClose(int socket, const Response& refusal);

}  // namespace vintaro::localserver
