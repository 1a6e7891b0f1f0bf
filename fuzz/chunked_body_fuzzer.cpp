// A chunked body, as a stranger may frame it: chunk sizes, their extensions, the data and the trailer lines, to a route
// that takes bodies large enough to wait on disk. The connection gets one answer at most, whole, and ends.
#include "server_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vintaro::test;
    const std::string request =
        "POST /api/v1/url-shorts HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Transfer-Encoding: chunked\r\n\r\n" +
        std::string(AsText(data, size));
    RequireOneAnswerAtMost(Exchange(SharedServerPort(), request), false);
    return 0;
}
