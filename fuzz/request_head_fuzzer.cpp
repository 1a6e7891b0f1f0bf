// What a stranger sends the server first: a request line, header lines and perhaps a body, as they come. Whatever they
// are, the connection gets one answer at most, whole, and ends, and no request fails the server.
#include "server_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vintaro::test;
    const std::string_view request = AsText(data, size);
    RequireOneAnswerAtMost(Exchange(SharedServerPort(), request), request.starts_with("HEAD "));
    return 0;
}
