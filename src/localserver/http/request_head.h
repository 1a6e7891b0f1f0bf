// What the listener reads from a request's head before the body: the target, the header lines it passes on, the
// body's framing, and the refusals that need nothing of the service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <microhttpd.h>

#include "localserver/http/message.h"

namespace vintaro::localserver {

/// Of the path unescaped, without the query: longer is 414.
inline constexpr std::size_t kMaxPathBytes = 512;
/// Of the path and query as sent: longer is 414 with advice, since a browser shows it for the share link of a long
/// list.
inline constexpr std::size_t kMaxTargetBytes = 8192;
/// More header lines, or a head longer than this from the request line to the blank line that ends it, is 431.
inline constexpr std::size_t kMaxHeaderLines = 100;
inline constexpr std::size_t kMaxHeaderBytes = std::size_t{16} << 10;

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
    /// Content-Length that is not one plain number, differs between its lines, or comes with Transfer-Encoding, or
    /// a header line whose name is no name or was folded into by the next: the end of the body would be a guess.
    bool malformed = false;
    /// Transfer-Encoding was sent.
    bool chunked = false;
};
Framing FramingOf(MHD_Connection* connection);

/// Finds the end of a new connection's head as its bytes come, at the empty line that ends it, looking only at what
/// came since it last looked, so that a head that comes a byte at a time costs no more than one that comes at once.
class HeadEnd {
public:
    /// Of all the bytes that wait so far, those seen before being the same: whether they hold the whole head.
    bool Whole(std::string_view waiting);

private:
    std::size_t seen_ = 0;
    std::size_t lineStart_ = 0;
    /// Past the empty lines that may come before the request line.
    bool begun_ = false;
    bool whole_ = false;
};

/// Of the bytes that wait on a new connection before the library reads them: the refusal of a head that has arrived
/// whole and whose Content-Length the library would refuse itself, which it would answer twice; none where there is
/// no such head, or not yet all of it.
std::optional<Response> ScreenWaiting(std::string_view waiting);

/// Refusals that need nothing of the service, in the order in which they are found; `version` as the request line has
/// it.
std::optional<Response> Screen(MHD_Connection* connection, const Request& request, std::string_view method,
                               std::string_view version);

}  // namespace vintaro::localserver
