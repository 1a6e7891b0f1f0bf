// Registration, verification, login and logout.
#include "localserver/accounts/account_guards.h"
#include "localserver/accounts/credentials.h"
#include "localserver/accounts/known_devices.h"
#include "localserver/accounts/mail.h"
#include "localserver/accounts/names.h"
#include "localserver/accounts/sessions.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

void RequireFree(const Call& call, std::string_view username, std::string_view email) {
    RequireFreeUsername(call, username);
    RequireFreeEmail(call, email);
}

/// Checks all that is cheap before it hashes, outside the turn; a name taken meanwhile is found in the second turn.
Response Register(const Outside& call, const AccountGuards& guards) {
    const Fields body(call.request);
    const std::string username = ReadUsername(body);
    const std::string email = ReadEmail(body);
    const std::string& password = body.Text("password", kPasswordLength);
    call.InTurn([&](const Call& turn) { RequireFree(turn, username, email); });
    SpendAllowance(call, kRegistrations, call.request.body.size());
    SpendAllowance(call, kDailyRegistrations, call.request.body.size());
    const std::string passwordHash = guards.passwords.Hash(password);
    return call.InTurn([&](const Call& turn) {
        RequireFree(turn, username, email);
        const PlayerId account = CreatePlayer(turn, username);
        turn.db.Run(
            "INSERT INTO accounts (id, username_key, name_look, email, email_key, password_hash) VALUES (?, ?, ?, ?, "
            "?, ?)",
            {account, KeyOf(username), LookOf(username), email, KeyOf(email), passwordHash});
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

/// A name as it was typed, or as it is stored since names are normalised: a name stored before is found as it was
/// stored, and one stored since however the device writes its letters.
std::optional<StoredLogin> FindLogin(Database& db, const std::string& login) {
    const auto row = db.First(R"(SELECT id, password_hash, email_verified FROM accounts
                                 WHERE ?1 IN (username_key, email_key) OR ?2 IN (username_key, email_key)
                                 ORDER BY ?1 IN (username_key, email_key) DESC LIMIT 1)",
                              {KeyOf(login), KeyOf(NormalName(login))});
    if (!row) return std::nullopt;
    return StoredLogin{row->Int("id"), row->Text("password_hash"), row->Bool("email_verified")};
}

/// What the first turn of a login reads.
struct LoginCase {
    std::optional<StoredLogin> stored;
    std::optional<std::int64_t> device;
};

/// Reads the stored hash in one turn, verifies it outside, and opens the session in a second turn if the account is
/// still as it was read.
Response Login(const Outside& call, const AccountGuards& guards) {
    const Fields body(call.request);
    const std::string login = body.Line("login", kTypedLength);
    const std::string& password = body.Text("password", kTypedLength);
    const std::string& deviceId = body.Text("device_id", kIdLength);
    const std::string deviceToken = body.Has("device_token") ? body.Text("device_token", kDeviceTokenLength) : "";
    const Refusal refused(Status::Unauthorized, "Invalid login or password");

    const auto [stored, device] = call.InTurn([&](const Call& turn) {
        LoginCase found{.stored = FindLogin(turn.db, login)};
        if (found.stored) found.device = FindKnownDevice(turn.db, found.stored->account, deviceToken, turn.now);
        return found;
    });
    // An unknown login is barred like a known one, and costs one hash as well, so that neither the bar nor the time
    // tells which accounts exist.
    const std::string subject = stored ? AttemptSubject(stored->account) : "login " + KeyOf(NormalName(login));
    LoginAttempts::Attempt attempt = guards.attempts.Admit(subject, call.request.clientAddress, call.Now(),
                                                           device ? std::to_string(*device) : std::string());
    const std::string& hash = stored ? stored->passwordHash : guards.passwords.Unmatchable();
    if (!guards.passwords.Matches(password, hash) || !stored) {
        attempt.Failed();
        throw refused;
    }
    attempt.Succeeded();
    if (!stored->verified) throw Refusal(Status::Forbidden, "EMAIL_NOT_VERIFIED");

    return Response::Of(call.InTurn([&](const Call& turn) {
        if (FindLogin(turn.db, login) != stored) throw refused;
        Json tokens = OpenSession(turn, stored->account, deviceId);
        tokens.Set("device_token", RenewDeviceToken(turn, stored->account, device));
        return tokens;
    }));
}

Response Refresh(const Call& call) {
    const Fields body(call.request);
    return Response::Of(
        RefreshSession(call, body.Text("refresh_token", kTypedLength), body.Text("device_id", kIdLength)));
}

Response Logout(const Call& call) {
    CloseSession(call, Fields(call.request).Text("refresh_token", kTypedLength));
    return Response::Done();
}

}  // namespace

void AddAuthRoutes(Router& router, AccountGuards& guards) {
    router
        .AddApi(
            "POST", "/auth/register", [&guards](const Outside& call) { return Register(call, guards); }, Lane::Slow)
        .StoresContent();
    router.AddApi("POST", "/auth/verify-email", VerifyEmail);
    router.AddApi("POST", "/auth/resend-verification", ResendVerification);
    router.AddApi("POST", "/auth/login", [&guards](const Outside& call) { return Login(call, guards); }, Lane::Slow);
    router.AddApi("POST", "/auth/refresh", Refresh);
    router.AddApi("POST", "/auth/logout", Logout);
}

}  // namespace vintaro::localserver
