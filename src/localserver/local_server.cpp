#include "localserver/local_server.h"

#include <filesystem>
#include <mutex>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "localserver/accounts/login_attempts.h"
#include "localserver/accounts/mail.h"
#include "localserver/http/listener.h"
#include "localserver/router.h"
#include "localserver/routes.h"

namespace vintaro {

using namespace localserver;

namespace {

Router AllRoutes() {
    Router router;
    for (const auto add : {AddAnonymousRoutes, AddAuthRoutes, AddPasswordResetRoutes, AddProfileRoutes, AddSyncRoutes,
                           AddPageRoutes, AddSharingRoutes, AddTutorialRoutes, AddCompetitionRoutes, AddOwnerRoutes,
                           AddPrizeRoutes, AddTournamentRoutes}) {
        add(router);
    }
    return router;
}

/// What is made here is closed to other users, since it will hold accounts, installation ids and reset links.
std::string PrepareDatabaseFile(const std::string& dataFolder) {
    if (!std::filesystem::exists(dataFolder)) {
        CreateFolder(dataFolder);
        std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all);
    }
    // SQLite takes an empty file for a new database, and gives its journal the same rights.
    std::string file = JoinPath(dataFolder, "server.db");
    if (!FileExists(file)) WriteFileAtomically(file, "", FileAccess::OwnerOnly);
    return file;
}

std::string AddressOf(const std::string& host, int port) {
    const bool isIpv6 = Contains(host, ":");
    return fmt::format("http://{}:{}", isIpv6 ? "[" + host + "]" : host, port);
}

}  // namespace

class LocalServer::Instance : public Service, public Turns {
public:
    explicit Instance(LocalServerOptions options)
        : clock_(options.clock ? std::move(options.clock) : [] { return SystemClock().UtcNow(); }),
          random_(options.seed),
          db_(PrepareDatabaseFile(options.dataFolder), options.disposable ? Durability::None : Durability::Full),
          outbox_(OutboxOf(options.dataFolder)),
          listener_(options.host, options.port,
                    {.trustedProxies = TrustedProxies(options.trustedProxies), .limitLog = &limitLog_}) {
        InitializeSecrets();
        const PasswordCost cost = options.disposable ? PasswordCost::Minimal : PasswordCost::Standard;
        site_ = {options.dataFolder, AddressOf(options.host, listener_.Port()), cost, UnmatchableHash(cost), &limitLog_,
                 &allowances_};
        listener_.Start(*this);
    }

    int Port() const { return listener_.Port(); }
    const Site& GetSite() const { return site_; }

    RequestTraits TraitsOf(std::string_view method, std::string_view path) const override {
        return router_.TraitsOf(method, path);
    }

    void Rest() override { ReleasePasswordMemory(); }

    Response Handle(const Request& request) override {
        try {
            return router_.Dispatch(request, site_, loginAttempts_, *this);
        } catch (const Refusal& refusal) {
            return refusal.ToResponse();
        } catch (const std::exception& error) {
            // Without the path, which can hold an invite code or a link's id.
            Log::Error("Server: a {} request failed: {}", request.method, error.what());
            return Response::Error(Status::InternalError, "Internal server error");
        }
    }

    void Take(const Request& request, const std::vector<std::string>& arguments,
              const std::function<void(const Call&)>& step) override {
        std::vector<Letter> mail;
        const std::lock_guard turn(mutex_);
        Transaction transaction(db_);
        step({request, db_, site_, clock_(), random_, mail, arguments});
        // Its client could not learn of the change.
        if (request.ClientGone()) throw Refusal(Status::BadRequest, "Client gone");
        // Before the commit, so that a mail which cannot be written fails the request and stores no code for it.
        for (const Letter& letter : mail) outbox_.Send(letter);
        transaction.Commit();
    }

    UnixMs Now() const override { return clock_(); }

private:
    std::function<UnixMs()> clock_;
    const Router router_ = AllRoutes();
    Site site_;
    /// The database's turn.
    std::mutex mutex_;
    Random random_;
    Database db_;
    Outbox outbox_;
    LoginAttempts loginAttempts_;
    LimitLog limitLog_;
    AddressAllowances allowances_;
    /// Last, so that its threads end before anything they use.
    Listener listener_;
};

LocalServer::LocalServer(LocalServerOptions options) : instance_(std::make_unique<Instance>(std::move(options))) {}

LocalServer::~LocalServer() = default;

int LocalServer::Port() const {
    return instance_->Port();
}

const std::string& LocalServer::Address() const {
    return instance_->GetSite().address;
}

std::string LocalServer::OutboxFolder() const {
    return OutboxOf(instance_->GetSite().dataFolder);
}

localserver::Service& LocalServer::Direct() {
    return *instance_;
}

}  // namespace vintaro
