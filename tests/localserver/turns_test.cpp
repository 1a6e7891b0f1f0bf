/*
 * Drives the local server in process to check how a request passes through its turns: which lane
 * carries it, when it is refused, and what it leaves behind when the client goes or hashing fails.
 * The first tests use the shared server fixture and ask about routes and vanished clients. One
 * test runs real logins in parallel and sends an ordinary request past them. The Hashing fixture
 * swaps in a password hasher that counts, fails or holds its calls, so tests can stop requests at
 * the hash and look at the server meanwhile. The last test starves a child process of address
 * space to make the real hash fail.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "base/files.h"
#include "localserver/accounts/login_attempts.h"
#include "localserver/accounts/passwords.h"
#include "localserver/http/listener.h"
#include "localserver/local_server.h"
#include "localserver/server_test.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

using localserver::Lane;
using Turns = ServerTest;

// Asks the service for the traits of a route without sending a request, then sends one body that
// is too large over the ordinary path.
TEST_F(Turns, EachRouteSaysHowItIsCarriedOutAndHowLargeABodyItTakes) {
    struct Case {
        std::string_view method;
        std::string_view path;
        Lane lane;
        // Both bounds are inclusive, so a row with equal bounds pins the limit exactly, while 1024
        // to 1 MiB accepts whatever limit lies between.
        std::size_t leastBody;
        std::size_t mostBody;
    };
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // The prize image bound divides first, in whole numbers: 8388608 / 3 = 2796202, times 4 =
    // 11184808 bytes, or four thirds of 8 MiB. Paths with an id in them, and one that matches no
    // route, must get traits too.
    const Case cases[] = {
        {"GET", "/health", Lane::Immediate, 0, 0},
        {"POST", "/api/v1/auth/login", Lane::Slow, 1024, kMiB},
        {"POST", "/api/v1/auth/register", Lane::Slow, 1024, kMiB},
        {"POST", "/api/v1/users/me/password", Lane::Slow, 1024, kMiB},
        {"POST", "/vintaro/reset-password", Lane::Slow, 1024, kMiB},
        {"PUT", "/api/v1/anonymous/me/score", Lane::Ordinary, 1024, kMiB},
        {"GET", "/api/v1/tournaments/7", Lane::Ordinary, 0, kMiB},
        {"POST", "/api/v1/users/me/sync", Lane::Bulk, 64 * kMiB, 64 * kMiB},
        {"POST", "/api/v1/prize-images", Lane::Bulk, 8 * kMiB / 3 * 4, 16 * kMiB},
        {"POST", "/api/v1/tournaments/7/competitions", Lane::Ordinary, 8 * kMiB, 16 * kMiB},
        {"POST", "/api/v1/url-shorts", Lane::Ordinary, kMiB, kMiB},
        {"POST", "/api/v1/nothing/here", Lane::Ordinary, 0, kMiB},
    };
    localserver::Service& service = server.Direct();
    for (const Case& expected : cases) {
        const localserver::RequestTraits traits = service.TraitsOf(expected.method, expected.path);
        EXPECT_EQ(traits.lane, expected.lane) << expected.path;
        EXPECT_GE(traits.maxBodyBytes, expected.leastBody) << expected.path;
        EXPECT_LE(traits.maxBodyBytes, expected.mostBody) << expected.path;
    }
    // The id alone is 1 MiB, so the JSON around it takes the body just past that size.
    EXPECT_EQ(nobody.Post("/anonymous/register", Json::Object({{"installation_id", std::string(kMiB, 'a')}})).status,
              413);
}

// Each request here would succeed and store or send something if its client were still waiting, so
// whatever changed afterwards shows a request that was carried out regardless.
TEST_F(Turns, ARequestWhoseClientHasGoneChangesNothing) {
    const Caller phone = Account("ann");
    Anonymous("Anon");
    // Answers true from the first time it is asked, so the client is already gone when the request
    // arrives.
    const auto gone = [] { return true; };
    const std::tuple<std::string_view, std::string_view, std::string_view> requests[] = {
        {"POST", "/auth/register", "{'username':'bob','email':'bob@example.org','password':'12345678'}"},
        {"POST", "/auth/login", "{'login':'ann','password':'correct horse','device_id':'laptop'}"},
        {"POST", "/auth/forgot-password", "{'email':'ann@example.org'}"},
        {"PUT", "/anonymous/me/score", "{'installation_id':'Anon','total_score':50}"},
    };
    // Counted after the accounts are set up, so that mails sent during the setup do not matter.
    const std::size_t mails = server.Outbox().size();
    for (const auto& [method, path, body] : requests) {
        EXPECT_THAT(server.SendDirect(method, path, J(body), "10.0.0.1", gone), IsRefused(400, "Client gone")) << path;
    }
    EXPECT_EQ(server.Outbox().size(), mails);
    // The login in the table names the same account with another device, so the phone's token
    // would stop working if that login had taken the session over.
    EXPECT_TRUE(phone.Get("/users/me").Ok()) << "the login took nothing over";
    // The score request asked for 50; the 0 of a fresh player must still stand.
    EXPECT_EQ(nobody.Get("/anonymous/me?installation_id=Anon").json["total_score"], 0);
    // Creating bob would clash with a stored account if the dropped registration had gone through.
    EXPECT_NO_THROW(server.CreateAccount("bob"));
}

/// Counts the turns that begin, through the clock that each reads.
class CountingClock {
public:
    // The time returned is fixed, so nothing in the server ages while the test runs. The count and
    // the wake-up happen under the lock, so a waiting test cannot miss a read between its check
    // and its sleep.
    UnixMs operator()() {
        const std::lock_guard lock(mutex_);
        ++reads_;
        changed_.notify_all();
        return FromCivilTime({.year = 2030, .month = 1, .day = 15, .hour = 12});
    }

    // Counts from construction and is never reset. Returns false if the count is not reached
    // within a minute, which turns a stuck server into a failed test.
    bool WaitForReads(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return reads_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int reads_ = 0;
};

TEST(TurnsAtFullCost, AnOrdinaryRequestIsAnsweredWhileLoginsAreHashing) {
    constexpr int kLogins = 4;
    TempDir folder;
    // Shared, because the server's clock function holds its own copy of the pointer while the test
    // goes on waiting on the same object.
    auto clock = std::make_shared<CountingClock>();
    LocalServer server(LocalServerOptions{.dataFolder = folder.Path(), .clock = [clock] { return (*clock)(); }});
    localserver::Service& service = server.Direct();
    const auto request = [](std::string path, std::string body) {
        return localserver::Request{
            .method = "POST", .path = std::move(path), .contentType = "application/json", .body = std::move(body)};
    };

    // Written by the login threads and read by the test while they still run, hence atomic.
    std::atomic<int> loginsDone = 0;
    // Declared after everything the threads refer to, so it is destroyed first. The destructor of
    // a future from std::async waits for its thread, so a failed assertion below cannot leave a
    // thread using a dead server.
    std::vector<std::future<void>> logins;
    for (int i = 0; i < kLogins; ++i) {
        // The index is copied because the loop goes on changing it; the rest is taken by reference
        // and outlives the threads.
        logins.push_back(std::async(std::launch::async, [&, i] {
            // Each thread uses a login of its own, nobody0 to nobody3. None of them exists, so
            // each answer is 401.
            const auto login = request("/api/v1/auth/login",
                                       fmt::format(R"({{"login":"nobody{}","password":"x","device_id":"d"}})", i));
            EXPECT_EQ(service.Handle(login).status, localserver::Status::Unauthorized);
            ++loginsDone;
        }));
    }
    // Each login has begun its first turn, so some are hashing.
    ASSERT_TRUE(clock->WaitForReads(kLogins));
    const auto ordinary = request("/api/v1/anonymous/register", R"({"installation_id":"a","short_name":"Ann"})");
    EXPECT_EQ(service.Handle(ordinary).status, localserver::Status::Ok);
    // Up to three of the four logins may already be done; the test fails only if all of them
    // finished before the ordinary request was answered.
    EXPECT_LT(loginsDone, kLogins) << "the ordinary request waited for every login";
    for (auto& login : logins) login.get();
}

/// Hashes at the least cost, counting what it is asked; it can be made to fail, or to hold each hash until it is let
/// go.
class ProbePasswords : public localserver::Passwords {
public:
    ProbePasswords() : Passwords(localserver::PasswordCost::Minimal) {}

    // Enter comes first, so a call that is held or made to fail has not started the real hash.
    std::string Hash(std::string_view password) const override {
        Enter();
        return Passwords::Hash(password);
    }
    // The hash is noted after Enter, so a check that fails there is counted but not listed, and a
    // held one is listed only once it is let go.
    bool Matches(std::string_view password, const std::string& hash) const override {
        Enter();
        {
            // The lock ends with this block, so checks on several threads can do the matching
            // itself side by side.
            const std::lock_guard lock(mutex_);
            checked_.push_back(hash);
        }
        return Passwords::Matches(password, hash);
    }

    /// Hashes and checks begun.
    int Count() const { return count_; }
    // Returns a copy made under the lock, since other threads may be adding to the list.
    std::vector<std::string> Checked() const {
        const std::lock_guard lock(mutex_);
        return checked_;
    }
    void SetFailing(bool failing) { failing_ = failing; }
    // Stops only calls that enter later, so it must be set before the requests to be held are
    // started.
    void Hold() {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Waits until so many calls are inside Enter at once. Combined with Hold, it tells that these
    // requests have passed every check that comes before their hash.
    bool WaitForHeld(int count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return waiting_ >= count; });
    }

private:
    // The gate in front of both operations. The count goes up before the failure is thrown, so
    // failing calls are counted as well, and the throw comes before waiting_ is touched, so that
    // number stays balanced. One condition variable serves both the held calls and the waiting
    // test, so each wake-up must go to all: waking a single thread might reach another held call
    // instead of the test.
    void Enter() const {
        ++count_;
        if (failing_) throw localserver::HashingFailure("Memory allocation error");
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        // Bounded, so that a fault which lets one more through fails the test rather than hanging it.
        changed_.wait_for(lock, std::chrono::minutes(1), [&] { return !held_; });
        --waiting_;
    }

    // Mutable, like the fields below it, because Hash and Matches are const but must still record
    // that they were called.
    mutable std::atomic<int> count_ = 0;
    std::atomic<bool> failing_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::vector<std::string> checked_;
    mutable int waiting_ = 0;
    bool held_ = false;
};

/// A server whose hashes the test watches, spoken to as the HTTP layer would.
class Hashing : public testing::Test {
protected:
    // Members are built in the order of their declaration, not of this list: the folder and the
    // hasher are declared before the server, so they exist when its options are filled and are
    // destroyed after it.
    Hashing()
        : server_(LocalServerOptions{.dataFolder = folder_.Path(), .disposable = true, .passwords = passwords_}) {}

    // Adds the API prefix and hands the request straight to the service. An empty token leaves the
    // authorization empty, which makes the request anonymous.
    localserver::Response Post(std::string path, const Json& body, std::string_view address = "10.0.0.1",
                               std::string_view token = {}) {
        localserver::Request request{.method = "POST",
                                     .path = "/api/v1" + std::move(path),
                                     .authorization = token.empty() ? "" : fmt::format("Bearer {}", token),
                                     .contentType = "application/json",
                                     .clientAddress = std::string(address),
                                     .body = body.Dump()};
        request.target = request.path;
        return server_.Direct().Handle(request);
    }
    int Status(std::string path, const Json& body, std::string_view address = "10.0.0.1", std::string_view token = {}) {
        return static_cast<int>(Post(std::move(path), body, address, token).status);
    }
    int Register(std::string_view name) {
        return Status("/auth/register",
                      J("{{'username':'{0}','email':'{0}@example.org','password':'correct horse'}}", name));
    }
    /// The code of the latest mail.
    std::string LastCode() const {
        // A directory is listed in no particular order, so the greatest path is taken as the
        // latest; this relies on file names that sort in the order of sending.
        std::string last;
        for (const auto& file : std::filesystem::directory_iterator(server_.OutboxFolder())) {
            last = std::max(last, file.path().string());
        }
        const std::string text = ReadFile(last);
        // "Code: " has six characters, so adding 6 lands on the first one of the code. For a text
        // of "Code: AB12\n" the marker is at 0, the code starts at 6, the line ends at 10, and the
        // four characters AB12 are returned.
        const std::size_t code = text.rfind("Code: ") + 6;
        return text.substr(code, text.find('\n', code) - code);
    }
    /// Registered and verified; its access token.
    std::string Account(std::string_view name) {
        EXPECT_EQ(Register(name), 201);
        EXPECT_EQ(Status("/auth/verify-email", J("{{'token':'{}'}}", LastCode())), 200);
        return LogIn(name, "correct horse").json["access_token"].Text();
    }
    ServerAnswer LogIn(std::string_view login, std::string_view password, std::string_view address = "10.0.0.1") {
        const localserver::Response response =
            Post("/auth/login", J("{{'login':'{}','password':'{}','device_id':'d'}}", login, password), address);
        // A body that is not JSON gives an empty Json value instead of an error, so the status can
        // still be checked.
        return {static_cast<int>(response.status), response.body, Json::TryParse(response.body).value_or(Json())};
    }
    // Builds its own request because the reset page lies outside the API prefix and takes form
    // fields rather than JSON. A reset that succeeds sets the password to 12345678.
    localserver::Response Reset(std::string_view code, std::string_view address = "10.0.0.1") {
        localserver::Request request{.method = "POST",
                                     .path = "/vintaro/reset-password",
                                     .clientAddress = std::string(address),
                                     .body = fmt::format("code={}&password=12345678&confirmation=12345678", code)};
        request.target = request.path;
        return server_.Direct().Handle(request);
    }

    LogCapture log;
    TempDir folder_;
    std::shared_ptr<ProbePasswords> passwords_ = std::make_shared<ProbePasswords>();
    LocalServer server_;
};

TEST_F(Hashing, AnUnknownLoginChecksOneHashOfTheCostOfAKnownOne) {
    Account("ann");
    // Registered but left unverified, so even the right password gives 403, and that only after
    // its hash was checked.
    ASSERT_EQ(Register("bob"), 201);
    const struct {
        std::string_view login;
        std::string_view password;
        int status;
        bool known;
    } cases[] = {{"ann", "wrong", 401, true},
                 {"bob", "correct horse", 403, true},
                 {"nobody", "wrong", 401, false},
                 {"nobody@example.org", "correct horse", 401, false}};
    // Of the same form, cost included, whichever hash is checked.
    const auto head = [](const std::string& hash) { return hash.substr(0, hash.rfind('$', hash.rfind('$') - 1)); };
    for (const auto& c : cases) {
        const int before = passwords_->Count();
        EXPECT_EQ(LogIn(c.login, c.password).status, c.status) << c.login;
        EXPECT_EQ(passwords_->Count() - before, 1) << c.login;
        const std::string checked = passwords_->Checked().back();
        // The unmatchable hash must be used for unknown logins and for no others.
        EXPECT_EQ(checked == passwords_->Unmatchable(), !c.known) << c.login;
        EXPECT_EQ(head(checked), head(passwords_->Unmatchable())) << c.login;
    }
}

// Covers a taken name, a taken email alone, a password that is too short, a missing token and a
// wrong reset code.
TEST_F(Hashing, WhatIsBoundToBeRefusedIsRefusedBeforeAnyHash) {
    const std::string token = Account("ann");
    Status("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    // Taken after the setup, whose registration and login hash as well.
    const int before = passwords_->Count();
    EXPECT_EQ(Register("ann"), 409);
    EXPECT_EQ(Status("/auth/register", J("{'username':'bob','email':'ann@example.org','password':'correct horse'}")),
              409);
    EXPECT_EQ(Status("/auth/register", J("{'username':'bob','email':'bob@example.org','password':'short'}")), 422);
    // The token and the current password are right, so only the short new password can be the
    // reason; it must be noticed before the current one is checked.
    EXPECT_EQ(Status("/users/me/password", J("{'current_password':'correct horse','new_password':'short'}"), "10.0.0.1",
                     token),
              422);
    EXPECT_EQ(Status("/users/me/password", J("{'current_password':'correct horse','new_password':'12345678'}")), 401);
    EXPECT_EQ(static_cast<int>(Reset("WRONGCODE").status), 400);
    EXPECT_EQ(passwords_->Count(), before);
    // Comes after the count is compared, because this request does hash. It also shows that the
    // wrong code above did not spoil the good one.
    EXPECT_EQ(static_cast<int>(Reset(LastCode()).status), 303) << "a good code still resets";
}

TEST_F(Hashing, AHashThatFailsAnswers503AndCountsAsNoAttempt) {
    const std::string token = Account("ann");
    Status("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    const std::string code = LastCode();
    passwords_->SetFailing(true);
    // Three times the limit, so that counted attempts would turn the 503 into a refusal by the
    // throttle. The logins alternate, which gives each name half of the rounds: with a limit of
    // 10, 30 rounds would make 15 for each, still above it.
    for (int i = 0; i < 3 * static_cast<int>(localserver::LoginAttempts::kMaxFailures); ++i) {
        ASSERT_THAT(LogIn(i % 2 ? "ann" : "nobody", "wrong"), IsRefused(503, "Server busy"));
        ASSERT_EQ(
            Status("/users/me/password", J("{'current_password':'x','new_password':'12345678'}"), "10.0.0.1", token),
            503);
        // The reset page is a browser's: it shows itself again, and the code stays good.
        const localserver::Response page = Reset(code);
        ASSERT_EQ(page.status, localserver::Status::Unavailable);
        ASSERT_THAT(page.contentType, testing::StartsWith("text/html"));
        ASSERT_THAT(page.body, testing::AllOf(testing::HasSubstr("The server is busy"), testing::HasSubstr(code)));
    }
    // Tried while hashing still fails; the same registration must pass at the end, which it could
    // not if the name had been stored here.
    EXPECT_EQ(Register("bob"), 503);
    passwords_->SetFailing(false);
    // The same code that failed in each round is accepted now, and the next login uses the
    // password it sets.
    EXPECT_EQ(Reset(code).status, localserver::Status::SeeOther);
    EXPECT_EQ(LogIn("ann", "12345678").status, 200);
    EXPECT_EQ(LogIn("nobody", "wrong").status, 401);
    EXPECT_EQ(Register("bob"), 201) << "the failed registration stored nothing";
}

// The throttle must count attempts that are still under way. If it counted only finished failures,
// every request of a burst would get in before the first one was recorded.
TEST_F(Hashing, ABurstWithOneResetCodeHashesNoMoreThanTheThrottleAdmits) {
    constexpr int kAdmitted = static_cast<int>(localserver::LoginAttempts::kMaxFailures);
    Account("ann");
    Status("/auth/forgot-password", J("{'email':'ann@example.org'}"));
    const std::string code = LastCode();
    const int before = passwords_->Count();
    // Set before any thread starts, so that each reset stops at its hash with the code not yet
    // used.
    passwords_->Hold();
    std::vector<std::future<localserver::Status>> admitted;
    for (int i = 0; i < kAdmitted; ++i) {
        admitted.push_back(std::async(std::launch::async, [&] { return Reset(code).status; }));
    }
    // Without this wait the extra request below might arrive before the others were admitted and
    // take one of their places.
    ASSERT_TRUE(passwords_->WaitForHeld(kAdmitted));
    // Sent from the test's own thread, so it has to be refused before the hash; if admitted, it
    // would be held there as well until the wait in Enter runs out.
    EXPECT_EQ(Reset(code).status, localserver::Status::TooManyRequests);
    // Compared while the others are still held, and the extra request must not have added to it.
    EXPECT_EQ(passwords_->Count() - before, kAdmitted);
    passwords_->Release();

    std::map<int, int> answers;
    for (auto& reset : admitted) ++answers[static_cast<int>(reset.get())];
    // All admitted resets passed the first look at the code before hashing, so it must be looked
    // at again afterwards: the first to finish gets 303 and the others find the code gone and get
    // 400.
    EXPECT_EQ(answers, (std::map<int, int>{{303, 1}, {400, kAdmitted - 1}})) << "one used the code up";
    EXPECT_TRUE(log.Contains("limit \"login attempts on one account\" refused or cut a request from 10.0.0.1"));
}

/// The server's own hashes at their shipped cost, in a child process whose address space leaves no room for the 64 MiB
/// of one: the library's failure to allocate answers 503 and stores nothing, and once the room is there again, the
/// same registration passes. A sanitizer reserves far more address space than any limit could leave, so there the
/// test cannot run.
TEST(RealHashing, MemoryThatTheHashCannotHaveAnswers503) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer's reservations pass any bound on the address space";
#endif
#endif
    // Runs only in the child that EXPECT_EXIT starts, so the lowered limit and the early exit do
    // not touch the other tests.
    const auto child = [] {
        const TempDir folder;
        LocalServer server(LocalServerOptions{.dataFolder = folder.Path()});
        const auto registration = [&](std::string_view name) {
            localserver::Request request{
                .method = "POST",
                .path = "/api/v1/auth/register",
                .contentType = "application/json",
                .clientAddress = "10.0.0.1",
                .body = fmt::format(R"({{"username":"{0}","email":"{0}@example.org","password":"12345678"}})", name)};
            request.target = request.path;
            return static_cast<int>(server.Direct().Handle(request).status);
        };
        // One in full first, by which time the server's threads have mapped what they map at their start; then the
        // hash's memory is given back, as a resting worker gives it.
        const int warm = registration("ann");
        localserver::ReleasePasswordMemory();

        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // Only the soft limit is lowered below. The hard limit stays as it was, which is what lets
        // the process raise the soft one again afterwards.
        const rlimit unlimited = limit;
        // What the process has mapped, and 16 MiB of room for the request. Measured again while a block of the
        // hash's size still fits, since a thread may have held more for a moment when it was read.
        constexpr std::size_t kHashBytes = std::size_t{64} << 20;
        bool bound = false;
        for (int attempt = 0; attempt < 20 && !bound; ++attempt) {
            long pages = 0;
            std::FILE* statm = std::fopen("/proc/self/statm", "r");
            // Any exit code but 0 fails the expectation at the end.
            if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) std::_Exit(2);
            std::fclose(statm);
            // The first number in statm is the mapped size in pages. With 50000 pages of 4096
            // bytes the limit becomes 204800000 + 16777216 = 221577216 bytes, and a block of 64
            // MiB no longer fits.
            limit.rlim_cur = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE)) + (rlim_t{16} << 20);
            setrlimit(RLIMIT_AS, &limit);
            // A mapping without access rights still counts towards the address space but uses no
            // memory, so it tests the limit cheaply. If it succeeds, it is unmapped and the size
            // is measured again.
            void* probe = mmap(nullptr, kHashBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            bound = probe == MAP_FAILED;
            if (!bound) munmap(probe, kHashBytes);
        }
        const int starved = registration("bob");
        // Lifted before anything is printed, so that the report itself has room.
        setrlimit(RLIMIT_AS, &unlimited);
        // The same name again: 201 is possible only if the starved attempt stored no account.
        const int fed = registration("bob");
        std::fprintf(stderr, "answered %d, %s %d, then %d\n", warm, bound ? "starved" : "never starved", starved, fed);
        std::fflush(stderr);
        // Ends the child at once without running destructors, so the output is flushed by hand
        // first.
        std::_Exit(0);
    };
    // The text is matched against the child's error output. If all 20 attempts left room for the
    // block, it reads "never starved" and the test fails rather than passing without having tested
    // anything.
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "answered 201, starved 503, then 201");
}

}  // namespace
}  // namespace vintaro::test
