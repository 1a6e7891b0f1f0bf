// What the listener reads from a request's head before the body: the target, the header lines it passes on, the
// body's framing, and the refusals that need nothing of the service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <microhttpd.h>

#include "localserver/http/message.h"

namespace vintaro::localserver {

/// The values of every header line named `name`, joined with ", " as repeated lines mean; empty when absent.
std::string Header(MHD_Connection* connection, const char* name);

/// The peer's IP address without the port; empty where the library does not tell.
std::string PeerAddressOf(MHD_Connection* connection);
std::string PeerAddressOf(const sockaddr* address);
/// "http://ADDRESS:PORT" of the socket's own end, an IPv4 address mapped into IPv6 written as IPv4; empty where it
/// cannot be read.
std::string OwnAddressOf(int socket);

/// The path unescaped, and the query's parameters with "+" for a space; the first of repeated names counts.
void ReadTarget(Request& request);

/// How the body is framed, from the head alone.
struct Framing {
    /// None for a chunked body or none at all.
    std::optional<std::uint64_t> declaredLength;
    /// Content-Length that is not one plain number, differs between its lines, or comes with Transfer-Encoding:
    /// the end of the body would be a guess.
    bool malformed = false;
};
Framing FramingOf(MHD_Connection* connection);

/// Refusals that need nothing of the service, in the order in which they are found.
std::optional<Response> Screen(MHD_Connection* connection, const Request& request, std::string_view method);

}  // namespace vintaro::localserver
