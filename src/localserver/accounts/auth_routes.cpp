// Registration, verification, login and logout.
#include "localserver/accounts/credentials.h"
#include "localserver/accounts/mail.h"
#include "localserver/accounts/sessions.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

Response Register(const Call& call) {
    const Fields body(call.request);
    const std::string username = ReadUsername(body);
    const std::string email = ReadEmail(body);
    const std::string& password = body.Text("password", kPasswordLength);
    RequireFreeUsername(call, username);
    RequireFreeEmail(call, email);

    const PlayerId account = CreatePlayer(call, username);
    call.db.Run("INSERT INTO accounts (id, username_key, email, email_key, password_hash) VALUES (?, ?, ?, ?, ?)",
                {account, KeyOf(username), email, KeyOf(email), HashPassword(password, call.site.passwordCost)});
    MailCode(call, account, CodePurpose::VerifyEmail, email);
    return Response::Of(Json::Object({{"id", account}}), Status::Created);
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

Response Login(const Call& call) {
    const Fields body(call.request);
    const std::string login = body.Line("login", kTypedLength);
    const std::string& password = body.Text("password", kTypedLength);
    const std::string& deviceId = body.Text("device_id", kIdLength);

    const auto account = call.db.First("SELECT * FROM accounts WHERE ? IN (username_key, email_key)", {KeyOf(login)});
    if (!account || !PasswordMatches(password, account->Text("password_hash"))) {
        throw Refusal(Status::Unauthorized, "Invalid login or password");
    }
    if (!account->Bool("email_verified")) throw Refusal(Status::Forbidden, "EMAIL_NOT_VERIFIED");
    return Response::Of(OpenSession(call, account->Int("id"), deviceId));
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
    router.AddApi("POST", "/auth/register", Register);
    router.AddApi("POST", "/auth/verify-email", VerifyEmail);
    router.AddApi("POST", "/auth/resend-verification", ResendVerification);
    router.AddApi("POST", "/auth/login", Login);
    router.AddApi("POST", "/auth/refresh", Refresh);
    router.AddApi("POST", "/auth/logout", Logout);
}

}  // namespace vintaro::localserver
