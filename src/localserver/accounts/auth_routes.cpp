// Registration, verification, login and logout.
#include <fmt/core.h>

#include "localserver/accounts/credentials.h"
#include "localserver/accounts/login_attempts.h"
#include "localserver/accounts/mail.h"
#include "localserver/accounts/sessions.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

/// A player registers once or twice; a household or a classroom behind one address a few dozen times.
constexpr Allowance kRegistrations{"registrations per address", 20, std::int64_t{1} << 20, kMsPerHour};

/// Hashes outside the turn, so a name taken meanwhile is only found inside it.
Response Register(const Outside& call) {
    SpendAllowance(call, kRegistrations, call.request.body.size());
    const Fields body(call.request);
    const std::string username = ReadUsername(body);
    const std::string email = ReadEmail(body);
    const std::string passwordHash = HashPassword(body.Text("password", kPasswordLength), call.site.passwordCost);
    return call.InTurn([&](const Call& turn) {
        RequireFreeUsername(turn, username);
        RequireFreeEmail(turn, email);
        const PlayerId account = CreatePlayer(turn, username);
        turn.db.Run("INSERT INTO accounts (id, username_key, email, email_key, password_hash) VALUES (?, ?, ?, ?, ?)",
                    {account, KeyOf(username), email, KeyOf(email), passwordHash});
        MailCode(turn, account, CodePurpose::VerifyEmail, email);
        return Response::Of(Json::Object({{"id", account}}), Status::Created);
    });
}

void AdoptPendingEmail(const Call& call, PlayerId account) {
    const Row row = call.db.First("SELECT pending_email FROM accounts WHERE id = ?", {account}).value();
    if (row.IsNull("pending_email")) return;

    // Someone may have registered the address while it was pending.
    RequireFreeEmail(call, row.Text("pending_email"), account);
    call.db.Run(R"(UPDATE accounts
                   SET email = pending_email, email_key = pending_email_key,
                       pending_email = NULL, pending_email_key = NULL
                   WHERE id = ?)",
                {account});
    RevokeCode(call.db, account, CodePurpose::ResetPassword);
}

Response VerifyEmail(const Call& call) {
    const Fields body(call.request);
    const auto account = RedeemCode(call, CodePurpose::VerifyEmail, body.Line("token", kTypedLength));
    if (!account) throw Refusal(Status::BadRequest, "Invalid or expired code");

    AdoptPendingEmail(call, *account);
    call.db.Run("UPDATE accounts SET email_verified = 1 WHERE id = ?", {*account});
    return Response::Done();
}

Response ResendVerification(const Call& call) {
    const std::string email = ReadEmail(Fields(call.request));
    const auto waiting = call.db.Query(R"(SELECT id, coalesce(pending_email, email) AS address FROM accounts
                                          WHERE pending_email_key = ?1 OR (email_key = ?1 AND NOT email_verified))",
                                       {KeyOf(email)});
    for (const Row& account : waiting) {
        MailCode(call, account.Int("id"), CodePurpose::VerifyEmail, account.Text("address"));
    }
    return Response::Done();
}

struct StoredLogin {
    PlayerId account = 0;
    std::string passwordHash;
    bool verified = false;

    bool operator==(const StoredLogin&) const = default;
};

std::optional<StoredLogin> FindLogin(Database& db, const std::string& key) {
    const auto row =
        db.First("SELECT id, password_hash, email_verified FROM accounts WHERE ? IN (username_key, email_key)", {key});
    if (!row) return std::nullopt;
    return StoredLogin{row->Int("id"), row->Text("password_hash"), row->Bool("email_verified")};
}

/// Reads the stored hash in one turn, verifies it outside, and opens the session in a second turn if the account is
/// still as it was read.
Response Login(const Outside& call) {
    const Fields body(call.request);
    const std::string login = KeyOf(body.Line("login", kTypedLength));
    const std::string& password = body.Text("password", kTypedLength);
    const std::string& deviceId = body.Text("device_id", kIdLength);
    const Refusal refused(Status::Unauthorized, "Invalid login or password");

    const auto stored = call.InTurn([&](const Call& turn) { return FindLogin(turn.db, login); });
    // An unknown login is barred like a known one, so that the bar does not tell which accounts exist.
    const std::string attempted = stored ? fmt::format("account {}", stored->account) : "login " + login;
    if (!call.loginAttempts.Admit(attempted, call.request.clientAddress, call.Now())) {
        throw Refusal(Status::TooManyRequests, "Too many attempts");
    }
    if (!PasswordMatches(password, stored ? stored->passwordHash : call.site.dummyHash) || !stored) throw refused;
    call.loginAttempts.Forgive(attempted, call.request.clientAddress);
    if (!stored->verified) throw Refusal(Status::Forbidden, "EMAIL_NOT_VERIFIED");

    return Response::Of(call.InTurn([&](const Call& turn) {
        if (FindLogin(turn.db, login) != stored) throw refused;
        return OpenSession(turn, stored->account, deviceId);
    }));
}

Response Refresh(const Call& call) {
    const Fields body(call.request);
    return Response::Of(
        RefreshSession(call, body.Text("refresh_token", kTypedLength), body.Text("device_id", kIdLength)));
}

Response Logout(const Call& call) {
    CloseSession(call.db, Fields(call.request).Text("refresh_token", kTypedLength));
    return Response::Done();
}

}  // namespace

void AddAuthRoutes(Router& router) {
    router.AddApi("POST", "/auth/register", Register, Lane::Slow);
    router.AddApi("POST", "/auth/verify-email", VerifyEmail);
    router.AddApi("POST", "/auth/resend-verification", ResendVerification);
    router.AddApi("POST", "/auth/login", Login, Lane::Slow);
    router.AddApi("POST", "/auth/refresh", Refresh);
    router.AddApi("POST", "/auth/logout", Logout);
}

}  // namespace vintaro::localserver
