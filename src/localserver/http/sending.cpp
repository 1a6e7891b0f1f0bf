#include "localserver/http/sending.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "localserver/http/lane_workers.h"
#include "localserver/http/limit_log.h"

namespace vintaro::localserver {
namespace {

/// An answer's text and what it holds of the budget, freed by the library once the answer has left.
struct HeldBody {
    std::string text;
    ByteBudget* budget = nullptr;
    ByteBudget::Claim claim;
};

/// An answer held in memory past which its freeing is worth giving back to the system.
constexpr std::size_t kTrimBytes = std::size_t{1} << 20;

void FreeHeldBody(void* context) {
    auto* held = static_cast<HeldBody*>(context);
    if (held->text.size() > kTrimBytes) LaneWorkers::TrimSoon();
    held->budget->Release(held->claim);
    delete held;
}

MHD_Response* FromMemory(Response& response, ByteBudget& budget, ByteBudget::Claim& claim, LimitLog* limitLog) {
    CountAnswer(response, budget, claim, limitLog);
    auto* held = new HeldBody{.text = std::move(response.body), .budget = &budget, .claim = std::move(claim)};
    MHD_Response* answer = MHD_create_response_from_buffer_with_free_callback_cls(held->text.size(), held->text.data(),
                                                                                  FreeHeldBody, held);
    if (answer == nullptr) FreeHeldBody(held);
    return answer;
}

/// The library reads the file as it sends it and closes it with the answer.
MHD_Response* FromFile(Response& response, int openFile) {
    const int file = openFile >= 0 ? openFile : open(response.filePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status{};
    if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        MHD_Response* answer = MHD_create_response_from_fd(static_cast<std::uint64_t>(status.st_size), file);
        if (answer != nullptr) return answer;
    }
    if (file >= 0) close(file);
    return nullptr;
}

}  // namespace

void CountAnswer(Response& response, ByteBudget& budget, ByteBudget::Claim& claim, LimitLog* limitLog) {
    if (!response.filePath.empty() || budget.Grow(claim, response.body.size())) return;
    if (limitLog != nullptr) limitLog->Note("memory for answers", claim.key);
    response = Response::Error(Status::Unavailable, "The server is busy; try again in a minute");
    // Too small to matter where even this does not fit.
    budget.Release(claim);
    budget.Grow(claim, response.body.size());
}

MHD_Result Send(MHD_Connection* connection, Response response, ByteBudget& budget, ByteBudget::Claim claim,
                LimitLog* limitLog, int openFile) {
    MHD_Response* answer = nullptr;
    if (!response.filePath.empty()) {
        answer = FromFile(response, openFile);
        // Gone since the route found it.
        if (answer == nullptr) response = Response::Error(Status::NotFound, "Not found");
    }
    if (answer == nullptr) {
        answer = FromMemory(response, budget, claim, limitLog);
    } else {
        budget.Release(claim);
    }
    if (answer == nullptr) return MHD_NO;
    if (!response.contentType.empty()) MHD_add_response_header(answer, "Content-Type", response.contentType.c_str());
    if (!response.vary.empty()) MHD_add_response_header(answer, "Vary", response.vary.c_str());
    bool ownReferrerPolicy = false;
    for (const auto& [name, value] : response.headers) {
        MHD_add_response_header(answer, name.c_str(), value.c_str());
        ownReferrerPolicy = ownReferrerPolicy || name == "Referrer-Policy";
    }
    MHD_add_response_header(answer, "X-Content-Type-Options", "nosniff");
    if (!ownReferrerPolicy) MHD_add_response_header(answer, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(answer, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
    MHD_destroy_response(answer);
    return queued;
}

std::string BareAnswer(const Response& response) {
    const auto status = static_cast<unsigned>(response.status);
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n"
        "X-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n\r\n{}",
        status, MHD_get_reason_phrase_for(status), response.contentType, response.body.size(), response.body);
}

}  // namespace vintaro::localserver
