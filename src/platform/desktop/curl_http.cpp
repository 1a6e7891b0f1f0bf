/*
 * Runs HTTP requests through one libcurl multi handle that all transfers share. Start creates a
 * transfer, which adds itself to that handle; Poll moves the data and hands each finished result
 * to the transfer it belongs to, which then fills in its response. A request with a fault has its
 * response from the start and never joins the handle. Transfers use the handle in their
 * destructor, so they must be gone before CurlHttp is.
 */
#include "platform/desktop/curl_http.h"

#include <algorithm>

#include <curl/curl.h>

#include "base/numeric.h"
#include "base/scope_guard.h"
#include "base/text.h"

namespace vintaro {
namespace {

constexpr long kMaxRedirects = 5;

/// Scheme, host and port.
std::string OriginOf(const char* url) {
    CURLU* parsed = curl_url();
    const ScopeExit release([parsed] { curl_url_cleanup(parsed); });
    curl_url_set(parsed, CURLUPART_URL, url, 0);
    std::string origin;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        // The default port is filled in, so an https address without a port equals the same one
        // with 443.
        if (curl_url_get(parsed, part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK) origin.append(text).append(" ");
        curl_free(text);
    }
    return ToLower(origin);
}

class CurlTransfer final : public HttpTransfer {
public:
    CurlTransfer(CURLM* multi, HttpRequest request) : multi_(multi), request_(std::move(request)) {
        if (const std::optional<std::string> fault = FindFault()) {
            response = HttpResponse{.error = *fault};
            return;
        }
        SetAddress();
        SetHeadersAndBody();
        curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, Receive);
        curl_multi_add_handle(multi_, easy_);
    }

    // libcurl holds this object's address and a pointer into its body, so it must neither move nor
    // be copied.
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    ~CurlTransfer() override {
        // Destroying an unfinished transfer cancels it. The handle leaves the multi handle before
        // it is freed, and the headers go last because libcurl uses the list without copying it.
        // After a fault these calls do nothing.
        curl_multi_remove_handle(multi_, easy_);
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headers_);
    }

    void Finish(CURLcode result) {
        // Only a failed transfer counts as an error here, and what had arrived of its body is
        // dropped. A 404 is a completed transfer and arrives as a status with its body.
        if (result != CURLE_OK) {
            response = HttpResponse{.error = curl_easy_strerror(result)};
            return;
        }
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        response = HttpResponse{.status = static_cast<int>(status), .body = std::move(received_)};
    }

private:
    std::optional<std::string> FindFault() const {
        if (easy_ == nullptr) return "The transfer could not be set up";
        if (!IsWebUrl(request_.url)) return "Not an http or https address";
        // A line break in a value would begin another header line.
        const bool breaksLine = std::ranges::any_of(request_.headers, [](const auto& header) {
            return header.second.find_first_of("\r\n") != std::string::npos;
        });
        if (breaksLine) return "A header holds a line break";
        return std::nullopt;
    }

    void SetAddress() {
        curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Without this libcurl would drop the body of a POST after a 301 or 302.
        curl_easy_setopt(easy_, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
        // A request that began encrypted must not be redirected to plain http.
        if (StartsWithIgnoreCase(request_.url, "https")) curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        // The star rules out every proxy, for which a loopback address would mean the proxy's own
        // machine.
        if (IsLoopbackUrl(request_.url)) curl_easy_setopt(easy_, CURLOPT_NOPROXY, "*");
        // Rounded up because libcurl takes 0 as no limit: 0.0004 seconds become 1 millisecond, not
        // 0.
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(CeilToInt(request_.timeoutSeconds * 1000)));
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        // Otherwise ending a transfer would wait for a name look-up that hangs.
        curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    }

    void SetHeadersAndBody() {
        const bool hasBody = !request_.body.empty();
        if (hasBody || (request_.method != HttpMethod::Get && request_.method != HttpMethod::Delete)) {
            // The size is given explicitly because libcurl would otherwise stop at the first zero
            // byte. The body is not copied, so request_ must keep it unchanged until the transfer
            // ends.
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
        }
        if (hasBody) {
            curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
            curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, RefuseAnotherServer);
        }
        // Setting the body has made this a POST; this replaces only the method's name, for
        // instance with PUT.
        curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, std::string(HttpMethodName(request_.method)).c_str());

        // A name without a value removes a header that libcurl would add by itself.
        headers_ = curl_slist_append(headers_, "Expect:");
        if (!hasBody) headers_ = curl_slist_append(headers_, "Content-Type:");
        for (const auto& [name, value] : request_.headers) {
            headers_ = curl_slist_append(headers_, std::string(name).append(": ").append(value).c_str());
        }
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    }

    /// On a redirect to another server libcurl drops the token in the header, but not a password or token in the body.
    static int RefuseAnotherServer(void* transfer, char* /*remoteAddress*/, char* /*localAddress*/, int /*remotePort*/,
                                   int /*localPort*/) {
        const auto& self = *static_cast<const CurlTransfer*>(transfer);
        char* url = nullptr;
        curl_easy_getinfo(self.easy_, CURLINFO_EFFECTIVE_URL, &url);
        // libcurl asks this once connected but before sending, for the first request and each
        // redirect. The first matches itself; a redirect from port 443 to 8443 of the same host is
        // aborted and ends as an error.
        return OriginOf(url) == OriginOf(self.request_.url.c_str()) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
    }

    /// Taking fewer bytes than offered ends the transfer with an error.
    static size_t Receive(char* data, size_t /*one*/, size_t size, void* transfer) {
        auto& self = *static_cast<CurlTransfer*>(transfer);
        // With a limit of 1000 and 900 bytes received, 100 more are taken, but 200 fail the whole
        // transfer.
        if (self.received_.size() + size > self.request_.maxResponseBytes) return 0;
        self.received_.append(data, size);
        return size;
    }

    CURLM* multi_;
    HttpRequest request_;
    CURL* easy_ = curl_easy_init();
    curl_slist* headers_ = nullptr;
    std::string received_;
};

}  // namespace

CurlHttp::CurlHttp() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

std::unique_ptr<HttpTransfer> CurlHttp::Start(HttpRequest request) {
    // Counted at once, before libcurl knows of it; curl_multi_perform later overwrites the number
    // with its own count.
    ++running_;
    return std::make_unique<CurlTransfer>(multi_, std::move(request));
}

void CurlHttp::Poll() {
    if (!IsBusy()) return;
    // One call moves only one buffer of each transfer, which would make a large one take seconds of frames.
    constexpr int kMaxRounds = 64;
    // Starting `ready` at 1 ensures a first round. The wait has a timeout of 0 and only checks for
    // sockets with something to do, so the loop ends as soon as none has.
    for (int round = 0, ready = 1; round < kMaxRounds && ready > 0; ++round) {
        curl_multi_perform(multi_, &running_);
        curl_multi_wait(multi_, nullptr, 0, 0, &ready);
    }
    int remaining = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_, &remaining)) {
        CurlTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        transfer->Finish(message->data.result);
    }
}

void CurlHttp::WaitForActivity(int milliseconds) {
    // Moves no data itself; Poll has to follow.
    curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
}

}  // namespace vintaro
