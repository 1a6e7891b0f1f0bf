// HTTP through libcurl's multi interface. Certificates are verified, and no token or body follows a redirect elsewhere.
#pragma once

#include "platform/http.h"

namespace vintaro {

/// Must outlive its transfers.
class CurlHttp final : public HttpClient {
public:
    CurlHttp();
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;
    ~CurlHttp() override;

    std::unique_ptr<HttpTransfer> Start(HttpRequest request) override;
    void Poll() override;

    bool IsBusy() const { return running_ > 0; }
    /// Blocks until a transfer can move on, for at most that long.
    void WaitForActivity(int milliseconds);

private:
    void* multi_;
    int running_ = 0;
};

}  // namespace vintaro
