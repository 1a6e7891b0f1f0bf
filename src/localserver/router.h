// Finds the handler of a request, and gives it what it works with: the database's turn, or the means to take turns.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "base/random.h"
#include "localserver/http/limit_log.h"
#include "localserver/http/message.h"
#include "localserver/storage/allowances.h"
#include "localserver/storage/database.h"

namespace vintaro::localserver {

class LiveTokens;
class StorageRoom;

/// What a route accepts unless it says otherwise: enough for every form and record but the ones that carry lists,
/// pictures or sync batches.
inline constexpr std::size_t kOrdinaryBodyBytes = std::size_t{64} << 10;

/// What stays the same while a server runs.
struct Site {
    std::string dataFolder;
    /// "http://HOST:PORT". It can differ from run to run, so it is never stored.
    std::string address;
    /// "SCHEME://HOST[:PORT]" where players reach the server, as its operator names it, for the links that mail and
    /// pages show; empty where none was named.
    std::string publicAddress;
    /// Where a route notes that one of its limits refused a request.
    LimitLog* limitLog = nullptr;
    /// What each client address may still store without an account.
    AddressAllowances* allowances = nullptr;
    /// What the server may still store in all.
    StorageRoom* storage = nullptr;
    /// Whether the database has been found damaged since the start.
    const DamageNote* damage = nullptr;
    /// The access tokens that a request's head may show, which the account code keeps.
    LiveTokens* liveTokens = nullptr;
};

/// A mail that is written once its turn is committed, and never for a turn that was rolled back.
struct Letter {
    std::string address;
    std::string subject;
    std::string text;
    UnixMs date = 0;
};

/// One request being handled inside the database's turn, in a transaction of its own.
struct Call {
    const Request& request;
    Database& db;
    const Site& site;
    UnixMs now = 0;
    /// For puzzles, never for secrets. Only ever used inside the turn.
    Random& random;
    /// Sent after the commit.
    std::vector<Letter>& mail;
    /// What stood in the path for each "*" of the route.
    const std::vector<std::string>& arguments;
    /// Run in order once the turn is committed, while it is still held, and never for a turn that was rolled back.
    std::vector<std::function<void()>>& committed;

    /// The argument as a number; 404 when it is none.
    std::int64_t Id(std::size_t index = 0) const;
};

/// The database's turn, which the server hands to one request at a time.
class Turns {
public:
    virtual ~Turns() = default;
    /// Runs `step` inside the turn. Its transaction is committed when it returns, unless the request's client has
    /// gone, which refuses the request; a refusal from `step` rolls it back.
    virtual void Take(const Request& request, const std::vector<std::string>& arguments,
                      const std::function<void(const Call&)>& step) = 0;
    /// The server's clock; safe outside the turn.
    virtual UnixMs Now() const = 0;
};

/// One request being handled outside the database's turn, in parallel with others. It takes a short turn for each
/// step that needs the database, and must expect that the world changed in between.
struct Outside {
    const Request& request;
    const Site& site;
    Turns& turns;
    const std::vector<std::string>& arguments;

    UnixMs Now() const { return turns.Now(); }

    /// What `step` returns, having run in a turn of its own.
    template <class Step>
    auto InTurn(Step&& step) const -> std::invoke_result_t<Step&, const Call&> {
        using Result = std::invoke_result_t<Step&, const Call&>;
        if constexpr (std::is_void_v<Result>) {
            turns.Take(request, arguments, step);
        } else {
            std::optional<Result> result;
            turns.Take(request, arguments, [&](const Call& call) { result.emplace(step(call)); });
            return std::move(*result);
        }
    }
};

class Router {
public:
    /// Runs on the ordinary lane inside one turn. A handler that keeps state between requests holds it itself, safe
    /// across threads.
    using Handler = std::function<Response(const Call&)>;
    /// Runs outside the turn, taking what turns it needs: for what is slow or does not need the database.
    using OutsideHandler = std::function<Response(const Outside&)>;

    /// The route just added, for what else may be said of it.
    class Added {
    public:
        /// Each of its requests stores new content, so while the server is short of room it is refused with 507
        /// before it runs. Deletes and logins are never marked so; sync, which can also shrink, and short links, of
        /// which a known one stores nothing, ask for room themselves.
        void StoresContent();
        /// Each of its requests needs an account: one whose head shows no live access token is refused with 401 there,
        /// before any of its body is read, and the body of one that does waits on disk apart from those of strangers.
        Added& NeedsAccount();

    private:
        friend class Router;
        Added(Router& router, std::size_t index) : router_(router), index_(index) {}

        Router& router_;
        std::size_t index_;
    };

    /// A "*" in the pattern stands for one path segment. Of two matching routes the earlier holds. A body larger than
    /// `maxBodyBytes` is refused before it is read.
    Added Add(std::string_view method, std::string_view pattern, Handler handler,
              std::size_t maxBodyBytes = kOrdinaryBodyBytes);
    Added Add(std::string_view method, std::string_view pattern, OutsideHandler handler, Lane lane,
              std::size_t maxBodyBytes = kOrdinaryBodyBytes);
    /// The same below "/api/v1".
    Added AddApi(std::string_view method, std::string_view pattern, Handler handler,
                 std::size_t maxBodyBytes = kOrdinaryBodyBytes);
    Added AddApi(std::string_view method, std::string_view pattern, OutsideHandler handler, Lane lane,
                 std::size_t maxBodyBytes = kOrdinaryBodyBytes);

    /// Of the route that will handle the request; the defaults for one that none will. Quick, and allocates nothing.
    RequestTraits TraitsOf(std::string_view method, std::string_view path) const noexcept;

    Response Dispatch(const Request& request, const Site& site, Turns& turns) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        RequestTraits traits;
        Handler handler = nullptr;
        OutsideHandler outsideHandler = nullptr;
        bool storesContent = false;
        /// Its body, if any, is JSON.
        bool readsJson = false;
    };

    const Route* Find(std::string_view method, std::string_view path) const noexcept;

    std::vector<Route> routes_;
};

/// A stored time as answers carry it; null when absent.
Json TimeJson(std::optional<UnixMs> time);

}  // namespace vintaro::localserver
