// The listening socket that the listener hands to the library, bound before the server starts so that a port in use
// is reported at once.
#pragma once

#include <string>

namespace vintaro::localserver {

/// Listening and non-blocking, or -1. SO_REUSEADDR and not SO_REUSEPORT, which would let a second server share the
/// port unnoticed.
int Listen(const std::string& host, int port);

/// The port that `socket` is bound to, or -1.
int BoundPort(int socket);

}  // namespace vintaro::localserver
