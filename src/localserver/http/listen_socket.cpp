/*
 * Opens a listening TCP socket on the first resolved address that can be bound, and reads back the
 * port that a socket is bound to.
 */
#include "localserver/http/listen_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vintaro::localserver {
namespace {

addrinfo* Resolve(const std::string& host, int port) {
    const addrinfo hints{.ai_flags = AI_PASSIVE | AI_NUMERICSERV, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    // An empty host is passed as null, which with AI_PASSIVE yields the wildcard addresses. The
    // caller frees the list.
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return nullptr;
    }
    return found;
}

}  // namespace

int Listen(const std::string& host, int port) {
    addrinfo* const found = Resolve(host, port);
    int listening = -1;
    // An address that fails is skipped: if the first cannot be bound and the second can, the
    // second is used. Where nothing resolved, the loop does not run and the result stays -1.
    for (const addrinfo* address = found; address != nullptr && listening < 0; address = address->ai_next) {
        const int candidate = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (candidate < 0) continue;
        const int on = 1;
        setsockopt(candidate, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The full backlog, so that a burst of picture downloads does not wait for a TCP retry.
        if (bind(candidate, address->ai_addr, address->ai_addrlen) == 0 && ::listen(candidate, SOMAXCONN) == 0) {
            listening = candidate;
        } else {
            close(candidate);
        }
    }
    if (found != nullptr) freeaddrinfo(found);
    return listening;
}

int BoundPort(int socket) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    // After a bind to port 0, this gives the port that the system picked.
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

}  // namespace vintaro::localserver
