// The socket side of the server, and the only user of cpp-httplib.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "localserver/http/message.h"

namespace vintaro::localserver {

/// Serves HTTP on threads of its own from `Start` until it is destroyed; requests under way are finished first.
class Listener {
public:
    /// Called on several threads at once; must not throw.
    using Handler = std::function<Response(const Request&)>;

    /// Binds the port (0 picks a free one), or throws.
    Listener(const std::string& host, int port);
    ~Listener();

    int Port() const { return port_; }
    void Start(const Handler& handler);

private:
    class Server;
    std::unique_ptr<Server> server_;
    int port_ = 0;
};

}  // namespace vintaro::localserver
