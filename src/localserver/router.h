// Finds the handler of a request, and gives it what it works with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "base/random.h"
#include "localserver/http/message.h"
#include "localserver/storage/database.h"
#include "localserver/storage/secrets.h"

namespace vintaro::localserver {

/// What stays the same while a server runs.
struct Site {
    std::string dataFolder;
    /// "http://HOST:PORT". It can differ from run to run, so it is never stored.
    std::string address;
    PasswordCost passwordCost = PasswordCost::Standard;
};

/// One request being handled, inside its own transaction.
struct Call {
    const Request& request;
    Database& db;
    const Site& site;
    UnixMs now = 0;
    /// For puzzles, never for secrets.
    Random& random;
    /// What stood in the path for each "*" of the route.
    std::vector<std::string> arguments;

    /// The argument as a number; 404 when it is none.
    std::int64_t Id(std::size_t index = 0) const;
};

class Router {
public:
    using Handler = Response (*)(const Call&);

    /// A "*" in the pattern stands for one path segment. Of two matching routes the earlier holds.
    void Add(std::string_view method, std::string_view pattern, Handler handler);
    /// The same below "/api/v1".
    void AddApi(std::string_view method, std::string_view pattern, Handler handler);

    Response Dispatch(Call call) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Handler handler;
    };

    std::vector<Route> routes_;
};

/// A stored time as answers carry it; null when absent.
Json TimeJson(std::optional<UnixMs> time);

}  // namespace vintaro::localserver
