#include "localserver/local_server.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <utility>

#include "base/files.h"
#include "base/log.h"
#include "base/server_start_failure.h"
#include "base/text.h"
#include "localserver/accounts/account_guards.h"
#include "localserver/accounts/credentials.h"
#include "localserver/accounts/live_tokens.h"
#include "localserver/accounts/mail.h"
#include "localserver/accounts/sessions.h"
#include "localserver/content/pages.h"
#include "localserver/http/listener.h"
#include "localserver/players/players.h"
#include "localserver/router.h"
#include "localserver/routes.h"
#include "localserver/storage/storage_room.h"

namespace vintaro {

using namespace localserver;

namespace {

Router AllRoutes(AccountGuards& accountGuards) {
    Router router;
    AddAnonymousRoutes(router);
    for (const auto add : {AddAuthRoutes, AddPasswordResetRoutes, AddProfileRoutes}) add(router, accountGuards);
    for (const auto add : {AddSyncRoutes, AddPageRoutes, AddSharingRoutes, AddTutorialRoutes, AddCompetitionRoutes,
                           AddOwnerRoutes, AddPrizeRoutes, AddTournamentRoutes}) {
        add(router);
    }
    return router;
}

std::string SpoolFolderOf(const std::string& dataFolder) {
    return JoinPath(dataFolder, "bodies");
}

ListenerOptions ListenerOptionsFor(const LocalServerOptions& options, LimitLog& limitLog) {
    ListenerOptions listening{.trustedProxies = TrustedProxies(options.trustedProxies),
                              .limitLog = &limitLog,
                              .spoolFolder = SpoolFolderOf(options.dataFolder),
                              // Half the floor, so that bodies that wait can never take the room that logins and
                              // deletes write in once stored content has reached the floor.
                              .spoolLeavesFree = options.minFreeDisk / 2,
                              .spoolFreeDisk = options.freeDisk};
    if (options.receivePatience) {
        listening.receiveTimes.head = *options.receivePatience;
        listening.receiveTimes.bodyGrace = *options.receivePatience;
    }
    return listening;
}

/// Readies every secret first, which the stand-in hash needs as much as tokens and codes do.
std::shared_ptr<const Passwords> PasswordsFor(const LocalServerOptions& options) {
    InitializeSecrets();
    if (options.passwords) return options.passwords;
    return std::make_shared<Passwords>(options.disposable ? PasswordCost::Minimal : PasswordCost::Standard);
}

/// What is made here is closed to other users, since it will hold accounts, installation ids and reset links.
std::string PrepareDatabaseFile(const std::string& dataFolder) {
    if (!std::filesystem::exists(dataFolder)) {
        CreateFolder(dataFolder);
        std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all);
    }
    // SQLite takes an empty file for a new database, and gives its journal the same rights.
    std::string file = DatabaseFileOf(dataFolder);
    if (!FileExists(file)) WriteFileAtomically(file, "", FileAccess::OwnerOnly);
    return file;
}

/// As a browser writes it in Origin: in lower case, without a port that its scheme takes anyway.
std::string PublicOriginOf(std::string_view url) {
    using Default = std::pair<std::string_view, std::string_view>;
    constexpr std::array kDefaultPorts{Default{"http://", ":80"}, Default{"https://", ":443"}};
    std::string origin = ToLower(url.ends_with('/') ? url.substr(0, url.size() - 1) : url);
    for (const auto& [scheme, port] : kDefaultPorts) {
        if (origin.starts_with(scheme) && origin.ends_with(port)) origin.resize(origin.size() - port.size());
    }
    return origin;
}

std::string AddressOf(const std::string& host, int port) {
    const bool isIpv6 = Contains(host, ":");
    return fmt::format("http://{}:{}", isIpv6 ? "[" + host + "]" : host, port);
}

}  // namespace

std::string DatabaseFileOf(const std::string& dataFolder) {
    return JoinPath(dataFolder, "server.db");
}

std::string PublicUrlProblem(std::string_view url) {
    std::string_view rest = url;
    if (StartsWithIgnoreCase(rest, "https://")) {
        rest.remove_prefix(8);
    } else if (StartsWithIgnoreCase(rest, "http://")) {
        rest.remove_prefix(7);
    } else {
        return "must start with http:// or https://";
    }
    if (rest.ends_with('/')) rest.remove_suffix(1);
    if (rest.empty()) return "names no host";
    // Links are made by appending a path, and a browser names its origin without user, path or query.
    constexpr std::string_view kNotInAnOrigin = "/?#@\\ \t\r\n\"'<>";
    if (rest.find_first_of(kNotInAnOrigin) != std::string_view::npos) return "must be a scheme and a host alone";
    // A browser names a host of other letters by its ASCII form ("xn--..."), which the server could not tell from it.
    if (std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return "must name its host in ASCII, as browsers send it";
    }
    return {};
}

std::optional<std::string> WantOfRoomToStart(const LocalServerOptions& options) {
    const std::optional<std::uint64_t> free = options.freeDisk ? options.freeDisk() : FreeDiskUnder(options.dataFolder);
    // Written so that a floor near the largest size does not overflow.
    const bool hasRoom = !free || (*free >= options.minFreeDisk && *free - options.minFreeDisk >= kFirstStartBytes);
    if (hasRoom || HoldsPlayers(DatabaseFileOf(options.dataFolder))) return std::nullopt;
    return fmt::format("{} has {} bytes free, less than the {} of the floor and the {} that a first start writes",
                       options.dataFolder, *free, options.minFreeDisk, kFirstStartBytes);
}

class LocalServer::Instance : public Service, public Turns {
public:
    explicit Instance(LocalServerOptions options)
        : clock_(options.clock ? std::move(options.clock) : [] { return SystemClock().UtcNow(); }),
          random_(options.seed),
          db_(PrepareDatabaseFile(options.dataFolder), options.disposable ? Durability::None : Durability::Full),
          outbox_(OutboxOf(options.dataFolder)),
          passwords_(PasswordsFor(options)),
          storage_(options.dataFolder, DatabaseFileOf(options.dataFolder),
                   {.minFreeDisk = options.minFreeDisk, .maxStorage = options.maxStorage}, options.freeDisk),
          listener_(options.host, options.port, ListenerOptionsFor(options, limitLog_)) {
        site_ = {.dataFolder = options.dataFolder,
                 .address = AddressOf(options.host, listener_.Port()),
                 .publicAddress = PublicOriginOf(options.publicUrl),
                 .limitLog = &limitLog_,
                 .allowances = &allowances_,
                 .storage = &storage_,
                 .damage = &damage_,
                 .liveTokens = &liveTokens_};
        if (!options.trustedProxies.empty() && options.publicUrl.empty()) {
            Log::Warning(
                "Server: behind a proxy but without --public-url, the links of reset mails name the address "
                "that the proxy reached, such as {}, which players cannot open",
                site_.address);
        }
        FillNameLooks(db_);
        liveTokens_.LoadAll(db_, clock_());
        storage_.SetDatabaseBytes(db_.Bytes());
        // The bodies and answers that wait in the spool are bounded by the listener.
        storage_.CountFiles(SpoolFolderOf(options.dataFolder));
        listener_.Start(*this);
    }

    int Port() const { return listener_.Port(); }
    const Site& GetSite() const { return site_; }

    RequestTraits TraitsOf(std::string_view method, std::string_view path) const override {
        return router_.TraitsOf(method, path);
    }

    std::optional<Response> RefuseAtHead(const Request& head) const override {
        const std::optional<Refusal> refusal = RefusalAtHead(liveTokens_, head.authorization, clock_());
        return refusal ? std::optional(refusal->ToResponse()) : std::nullopt;
    }

    void Rest() override { ReleasePasswordMemory(); }

    /// A browser that opens a page gets its refusals as pages, and an API client in JSON.
    Response Handle(const Request& request) override { return AsPage(request, Answer(request)); }

    Response RefusalAnswer(const Request& request, Response refusal) const override {
        return AsPage(request, std::move(refusal));
    }

    void Take(const Request& request, const std::vector<std::string>& arguments,
              const std::function<void(const Call&)>& step) override {
        std::vector<Letter> mail;
        std::vector<std::function<void()>> committed;
        const std::lock_guard turn(mutex_);
        try {
            Transaction transaction(db_);
            step({request, db_, site_, clock_(), random_, mail, arguments, committed});
            // Its client could not learn of the change.
            if (request.ClientGone()) throw Refusal(Status::BadRequest, "Client gone");
            // Before the commit, so that a mail which cannot be written fails the request and stores no code for it.
            for (const Letter& letter : mail) storage_.AddFileBytes(static_cast<std::int64_t>(outbox_.Send(letter)));
            transaction.Commit();
        } catch (...) {
            GiveBackJournal();
            throw;
        }
        for (const std::function<void()>& then : committed) then();
        storage_.SetDatabaseBytes(db_.Bytes());
    }

    UnixMs Now() const override { return clock_(); }

private:
    /// A turn rolled back stores nothing, but the pages that it wrote to the log before it was refused, such as a large
    /// sync's while the server is short of room, would stay on the disk as the log's largest size. Keeps the turn's own
    /// failure whatever happens here.
    void GiveBackJournal() noexcept {
        try {
            if (!storage_.JournalGrew()) return;
            db_.EmptyJournal();
            storage_.SetDatabaseBytes(db_.Bytes());
        } catch (const std::exception& error) {
            Log::Warning("Server: the database's log could not be emptied: {}", error.what());
        }
    }

    Response Answer(const Request& request) {
        try {
            return router_.Dispatch(request, site_, *this);
        } catch (const Refusal& refusal) {
            return refusal.ToResponse();
        } catch (const HashingFailure& failure) {
            // Such as for want of memory while many hash at once: worth asking again, and no attempt at the password.
            Log::Warning("Server: a password could not be hashed: {}", failure.what());
            return Response::Error(Status::Unavailable, "Server busy");
        } catch (const std::exception& error) {
            if (IsOutOfRoom(error)) return OutOfRoomAnswer(site_);
            if (IsDamage(error)) {
                damage_.Note(error);
            } else {
                // Without the path, which can hold an invite code or a link's id.
                Log::Error("Server: a {} request failed: {}", request.method, error.what());
            }
            return Response::Error(Status::InternalError, "Internal server error");
        }
    }

    std::function<UnixMs()> clock_;
    LimitLog limitLog_;
    /// The database's turn.
    std::mutex mutex_;
    Random random_;
    DamageNote damage_;
    Database db_;
    Outbox outbox_;
    std::shared_ptr<const Passwords> passwords_;
    StorageRoom storage_;
    LiveTokens liveTokens_;
    LoginAttempts loginAttempts_{&limitLog_};
    AccountGuards accountGuards_{*passwords_, loginAttempts_};
    const Router router_ = AllRoutes(accountGuards_);
    AddressAllowances allowances_;
    Site site_;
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
