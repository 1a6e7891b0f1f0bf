// The signed-in account's own profile.
#include "localserver/accounts/account_guards.h"
#include "localserver/accounts/credentials.h"
#include "localserver/accounts/mail.h"
#include "localserver/accounts/sessions.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

constexpr Length kTermsVersionLength{1, 32};

Row LoadAccount(Database& db, PlayerId account) {
    return db.First("SELECT * FROM accounts JOIN players USING (id) WHERE id = ?", {account}).value();
}

Response Profile(const Call& call, PlayerId account) {
    const Row row = LoadAccount(call.db, account);
    return Response::Of(Json::Object({
        {"id", account},
        {"username", row.Text("name")},
        {"email", row.Text("email")},
        {"pending_email", row.Text("pending_email")},
        {"email_verified", row.Bool("email_verified")},
        {"auth_provider", "local"},
        {"terms_version", row.Text("terms_version")},
        {"terms_accepted_at", TimeJson(row.OptionalInt("terms_accepted_at"))},
        {"newsletter_opt_in", row.Bool("newsletter_opt_in")},
    }));
}

Response GetProfile(const Call& call) {
    return Profile(call, RequireSession(call).account);
}

void Rename(const Call& call, PlayerId account, const std::string& username) {
    RequireFreeUsername(call, username, account);
    SetUsername(call, account, username);
}

/// Asking for the present address gives up a pending one.
void ChangeEmail(const Call& call, PlayerId account, const std::string& email) {
    if (KeyOf(email) == LoadAccount(call.db, account).Text("email_key")) {
        call.db.Run("UPDATE accounts SET email = ? WHERE id = ?", {email, account});
        DropPendingEmail(call.db, account);
        return;
    }
    RequireFreeEmail(call, email, account);
    // The codes mailed so far went to another address, which they must not prove.
    if (KeyOf(email) != LoadAccount(call.db, account).Text("pending_email_key")) {
        RevokeCode(call.db, account, CodePurpose::VerifyEmail);
    }
    call.db.Run("UPDATE accounts SET pending_email = ?, pending_email_key = ? WHERE id = ?",
                {email, KeyOf(email), account});
    MailCode(call, account, CodePurpose::VerifyEmail, email);
}

/// Whether the body names the account as it is named: the game sends the name with every change of the profile, and a
/// name stored before names were normalised and checked stays as it was stored, though a new one could not be so.
bool KeepsItsName(const Call& call, PlayerId account, const Fields& body) {
    return body.Line("username", kTypedLength) == LoadAccount(call.db, account).Text("name");
}

Response UpdateProfile(const Call& call) {
    const PlayerId account = RequireSession(call).account;
    const Fields body(call.request);
    if (body.Has("username") && !KeepsItsName(call, account, body)) Rename(call, account, ReadUsername(body));
    // Last, because a mail cannot be rolled back.
    if (body.Has("email")) ChangeEmail(call, account, ReadEmail(body));
    return Profile(call, account);
}

Response DeleteAccount(const Call& call) {
    DeletePlayer(call, RequireSession(call).account);
    return Response::Done();
}

/// Verifies and hashes outside the turn, and stores the new hash only if the old one is still in place. A wrong
/// current password counts as a failed login, so that a stolen token cannot guess the password faster than a login.
Response ChangePassword(const Outside& call, const AccountGuards& guards) {
    const auto [session, storedHash] = call.InTurn([](const Call& turn) {
        const Session session = RequireSession(turn);
        return std::pair(session, LoadAccount(turn.db, session.account).Text("password_hash"));
    });
    const Fields body(call.request);
    const std::string& current = body.Text("current_password", kTypedLength);
    const std::string& next = body.Text("new_password", kPasswordLength);
    // Not 401, which the game would answer with a token refresh.
    const Refusal wrong(Status::BadRequest, "Invalid current password");
    LoginAttempts::Attempt attempt =
        guards.attempts.Admit(AttemptSubject(session.account), call.request.clientAddress, call.Now());
    if (!guards.passwords.Matches(current, storedHash)) {
        attempt.Failed();
        throw wrong;
    }
    attempt.Succeeded();
    const std::string newHash = guards.passwords.Hash(next);

    call.InTurn([&](const Call& turn) {
        if (RequireSession(turn).id != session.id) throw wrong;
        if (LoadAccount(turn.db, session.account).Text("password_hash") != storedHash) throw wrong;
        SetPassword(turn, session.account, newHash, session.id);
    });
    return Response::Done();
}

Response AcceptTerms(const Call& call) {
    const PlayerId account = RequireSession(call).account;
    const Fields body(call.request);
    const bool newsletter = body.Has("newsletter_opt_in") && body.Bool("newsletter_opt_in");
    call.db.Run("UPDATE accounts SET terms_version = ?, terms_accepted_at = ?, newsletter_opt_in = ? WHERE id = ?",
                {body.Line("terms_version", kTermsVersionLength), call.now, newsletter, account});
    return Profile(call, account);
}

}  // namespace

void AddProfileRoutes(Router& router, AccountGuards& guards) {
    router.AddApi("GET", "/users/me", GetProfile).NeedsAccount();
    router.AddApi("PATCH", "/users/me", UpdateProfile).NeedsAccount();
    router.AddApi("DELETE", "/users/me", DeleteAccount).NeedsAccount();
    router
        .AddApi(
            "POST", "/users/me/password", [&guards](const Outside& call) { return ChangePassword(call, guards); },
            Lane::Slow)
        .NeedsAccount();
    router.AddApi("POST", "/users/me/accept-terms", AcceptTerms).NeedsAccount();
}

}  // namespace vintaro::localserver
