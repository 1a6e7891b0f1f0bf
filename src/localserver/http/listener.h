// The socket side of the server, and the only user of cpp-httplib.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "localserver/http/message.h"

namespace vintaro::localserver {

/// What the listener serves.
class Service {
public:
    virtual ~Service() = default;
    /// Called on the network thread before the body is read; must be quick and must not throw.
    virtual RequestTraits TraitsOf(std::string_view method, std::string_view path) const = 0;
    /// Called on the workers of the request's lane, several at once; must not throw.
    virtual Response Handle(const Request& request) = 0;
};

/// Serves HTTP on threads of its own from `Start` until it is destroyed; requests under way are finished first.
class Listener {
public:
    /// Binds the port (0 picks a free one), or throws.
    Listener(const std::string& host, int port);
    ~Listener();

    int Port() const { return port_; }
    /// `service` must outlive the listener.
    void Start(Service& service);

private:
    class Server;
    std::unique_ptr<Server> server_;
    int port_ = 0;
};

}  // namespace vintaro::localserver
