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
inline constexpr std::string_view kLongAddressAdvice =
    "This address is too long to be shown here. If it is a Vintaro link, copy it and paste it into the game's library.";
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

/// Finds the end of a new connection's head as its bytes come, at the empty line that ends it, given each piece once,
/// so that a head that comes a byte at a time costs no more than one that comes at once.
class HeadEnd {
public:
    /// The bytes that came after those given before: whether the head is whole with them.
    bool Whole(std::string_view more);
    /// Of all that was given, the bytes up to the end of the head, or all of them while it is not whole.
    std::size_t Seen() const { return seen_; }

private:
    std::size_t seen_ = 0;
    /// Of the line so far, its length, and whether it opens with a carriage return, as an empty line may end.
    std::size_t lineBytes_ = 0;
    bool lineOpensWithReturn_ = false;
    /// Past the empty lines that may come before the request line.
    bool begun_ = false;
    bool whole_ = false;
};

/// Of the bytes that wait on a new connection before the library reads them: the refusal of a head that the library
/// would answer itself, and twice or in words of its own: one longer than the listener takes, whole or not yet, one
/// whose Content-Length the library could not read, or whose first chunks declare a size past any number. None where
/// there is no such head, or not yet all of it.
std::optional<Response> ScreenWaiting(std::string_view waiting);

/// What can be read of a request from the bytes of its head that have come, whole or not: its method, target, path and
/// the header lines by which an answer is chosen, so that a refusal made before the library reads the head speaks as
/// every other answer does.
Request HeadOf(std::string_view waiting);

/// Refusals that need nothing of the service, in the order in which they are found; `version` as the request line has
/// it.
std::optional<Response> Screen(MHD_Connection* connection, const Request& request, std::string_view method,
                               std::string_view version);

}  // namespace vintaro::localserver
