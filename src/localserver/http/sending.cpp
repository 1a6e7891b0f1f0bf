/*
 * Turns a response into bytes on a connection, in one of two ways. `Send` charges it to the memory
 * budget, builds the library's answer from text or a file and queues it; a text's claim is
 * released when the library frees the answer. `BareAnswer` and `SendBare` bypass the library and
 * write straight to the socket. Both ways take their header lines from `HeaderLinesOf`, so that
 * they agree.
 */
#include "localserver/http/sending.h"

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "localserver/http/limit_log.h"

namespace vintaro::localserver {
namespace {

/// An answer's text and what it holds of the budget, freed by the library once the answer has left.
struct HeldBody {
    std::string text;
    // Not owned, like `trimDue`: both must outlive the answer, which may be freed long after
    // `Send` has returned.
    ByteBudget* budget = nullptr;
    ByteBudget::Claim claim;
    std::atomic<bool>* trimDue = nullptr;
};

/// An answer held in memory past which its freeing is worth giving back to the system.
constexpr std::size_t kTrimBytes = std::size_t{1} << 20;

void FreeHeldBody(void* context) {
    auto* held = static_cast<HeldBody*>(context);
    // Only above the limit: a text of exactly 1,048,576 bytes leaves the flag as it is.
    if (held->text.size() > kTrimBytes) *held->trimDue = true;
    held->budget->Release(held->claim);
    delete held;
}

MHD_Response* FromMemory(Response& response, ByteBudget& budget, ByteBudget::Claim& claim, LimitLog* limitLog,
                         std::atomic<bool>& trimDue) {
    CountAnswer(response, budget, claim, limitLog);
    // The text moves to its final place before its address is taken, since a short string keeps
    // its bytes inside the object itself.
    auto* held = new HeldBody{
        .text = std::move(response.body), .budget = &budget, .claim = std::move(claim), .trimDue = &trimDue};
    MHD_Response* answer = MHD_create_response_from_buffer_with_free_callback_cls(held->text.size(), held->text.data(),
                                                                                  FreeHeldBody, held);
    // With no answer there is no callback to come, so the text and its claim are freed here.
    if (answer == nullptr) FreeHeldBody(held);
    return answer;
}

}  // namespace

// May replace `response` by a busy refusal, so the body must be read only afterwards. File answers
// pass uncounted; `Send` counts what the reader holds of them.
void CountAnswer(Response& response, ByteBudget& budget, ByteBudget::Claim& claim, LimitLog* limitLog) {
    if (!response.filePath.empty() || budget.Grow(claim, response.body.size())) return;
    if (limitLog != nullptr) limitLog->Note("memory for answers", claim.key);
    response = Response::Error(Status::Unavailable, std::string(kBusyDetail));
    // Too small to matter where even this does not fit.
    budget.Release(claim);
    budget.Grow(claim, response.body.size());
}

MHD_Result Send(MHD_Connection* connection, Response response, ByteBudget& budget, ByteBudget::Claim claim,
                LimitLog* limitLog, AnswerReader& reader, std::atomic<bool>& trimDue, AnswerFile file) {
    MHD_Response* answer = nullptr;
    if (!response.filePath.empty()) {
        if (file.descriptor < 0) file = OpenAnswerFile(response.filePath).value_or(AnswerFile{});
        if (file.descriptor < 0) {
            // Gone since the route found it.
            response = Response::Error(Status::NotFound, "Not found");
        } else if (!budget.Grow(claim, AnswerReader::HeldBytes(file.size))) {
            if (limitLog != nullptr) limitLog->Note("memory for answers", claim.key);
            response = Response::Error(Status::Unavailable, std::string(kBusyDetail));
            reader.Close(file.descriptor);
        } else {
            answer = reader.Answer(connection, file.descriptor, file.size, budget, std::move(claim));
            // The claim has been handed to the reader, so there is no falling back to an answer
            // from memory.
            if (answer == nullptr) return MHD_NO;
        }
    }
    // Reached by plain texts and by the refusals that took a file's place.
    if (answer == nullptr) answer = FromMemory(response, budget, claim, limitLog, trimDue);
    if (answer == nullptr) return MHD_NO;
    for (const auto& [name, value] : HeaderLinesOf(response))
        MHD_add_response_header(answer, name.c_str(), value.c_str());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
    // Gives up this function's reference only; a queued answer lives on by the library's own,
    // while one that failed to queue is freed here.
    MHD_destroy_response(answer);
    return queued;
}

// Leaves out Content-Length, which the library writes itself and `BareAnswer` adds.
std::vector<std::pair<std::string, std::string>> HeaderLinesOf(const Response& response) {
    std::vector<std::pair<std::string, std::string>> lines;
    if (!response.contentType.empty()) lines.emplace_back("Content-Type", response.contentType);
    if (!response.vary.empty()) lines.emplace_back("Vary", response.vary);
    bool ownReferrerPolicy = false;
    for (const auto& [name, value] : response.headers) {
        lines.emplace_back(name, value);
        ownReferrerPolicy = ownReferrerPolicy || name == "Referrer-Policy";
    }
    lines.emplace_back("X-Content-Type-Options", "nosniff");
    if (!ownReferrerPolicy) lines.emplace_back("Referrer-Policy", "no-referrer");
    lines.emplace_back("Connection", "close");
    return lines;
}

std::string BareAnswer(const Response& response) {
    const auto status = static_cast<unsigned>(response.status);
    std::string text = fmt::format("HTTP/1.1 {} {}\r\n", status, MHD_get_reason_phrase_for(status));
    for (const auto& [name, value] : HeaderLinesOf(response)) text += fmt::format("{}: {}\r\n", name, value);
    text += fmt::format("Content-Length: {}\r\n\r\n", response.body.size());
    text += response.body;
    return text;
}

// Never blocks the calling thread, and a connection the peer has closed raises no SIGPIPE, which
// would by default end the process.
void SendBare(int socket, std::string_view answer) {
    send(socket, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

// Ends only the sending side, so the client sees the answer end while its bytes can still be read;
// the descriptor stays open for the caller to close.
void RefuseAndHalfClose(int socket, const Response& refusal) {
    SendBare(socket, BareAnswer(refusal));
    shutdown(socket, SHUT_WR);
}

}  // namespace vintaro::localserver
