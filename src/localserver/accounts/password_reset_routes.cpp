// Password recovery. The game only asks for the mail; the new password is chosen on a web page.

#include "base/bytes.h"
#include "base/log.h"
#include "base/text.h"
#include "localserver/accounts/account_guards.h"
#include "localserver/accounts/credentials.h"
#include "localserver/accounts/mail.h"
#include "localserver/content/pages.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

constexpr std::size_t kMaxFormBytes = std::size_t{32} << 10;
/// Where a reset that succeeded sends the browser, so that reloading that page posts the spent code no more.
constexpr std::string_view kDonePath = "/vintaro/reset-password/done";

std::string FormValue(std::string_view form, const std::string& name) {
    for (const std::string& pair : Split(form, "&")) {
        if (pair.starts_with(name + "=")) {
            return UnescapeUriComponent(ReplaceAll(pair.substr(name.size() + 1), "+", " "));
        }
    }
    return {};
}

/// What the reset pages show holds a code, or follows from one, and is kept by no cache.
Response Unstored(Response page) {
    page.headers.emplace_back("Cache-Control", "no-store");
    return page;
}

/// Its post names its origin: under the server's usual policy of no referrer, a browser would name it "null". Its
/// script empties the password fields as the page is left, since no-store keeps no browser from restoring it on Back.
Response Form(const Request& request, std::string_view code, std::string_view problem = {}) {
    Response page = WithScript(RenderPageFor(request, "reset_password", {{"code", code}, {"problem", problem}}),
                               "forget_passwords");
    if (!problem.empty()) page.status = Status::BadRequest;
    page.headers.emplace_back("Referrer-Policy", "strict-origin");
    return Unstored(std::move(page));
}

Response ForgotPassword(const Call& call) {
    const std::string email = ReadEmail(Fields(call.request));
    if (const auto account = call.db.First("SELECT id, email FROM accounts WHERE email_key = ?", {KeyOf(email)})) {
        MailCode(call, account->Int("id"), CodePurpose::ResetPassword, account->Text("email"));
    }
    return Response::Done();
}

/// A link whose code has been used or is too old says so at once, rather than once two passwords have been typed.
Response ShowForm(const Outside& call) {
    const std::string code = call.request.Query("code");
    const bool good = code.empty() || call.InTurn([&](const Call& turn) {
        return AccountOfCode(turn, CodePurpose::ResetPassword, code).has_value();
    });
    if (good) return Form(call.request, code);
    Response page = Unstored(RenderPageFor(call.request, "reset_dead"));
    page.status = Status::Gone;
    return page;
}

Response ShowDone(const Outside& call) {
    return Unstored(RenderPageFor(call.request, "reset_done"));
}

/// Hashes only for a good code, outside the turn, and uses the code up once the hash is made. Its attempts are
/// throttled as logins are, so that many at once with one code cannot keep the server hashing, but apart from the
/// logins to the account: failing at those is why a player resets. A form posted from another site's page never gets
/// here: the router refuses it.
Response SubmitForm(const Outside& call, const AccountGuards& guards) {
    const std::string& form = call.request.body;
    const std::string code = FormValue(form, "code");
    const std::string password = FormValue(form, "password");

    if (Utf16Length(password) < kPasswordLength.min || Utf16Length(password) > kPasswordLength.max) {
        const std::string problem =
            ReplaceAll(PageText(call.request, "password_length"), "{min}", std::to_string(kPasswordLength.min));
        return Form(call.request, code, ReplaceAll(problem, "{max}", std::to_string(kPasswordLength.max)));
    }
    if (password != FormValue(form, "confirmation")) {
        return Form(call.request, code, PageText(call.request, "passwords_differ"));
    }
    const std::optional<PlayerId> account =
        call.InTurn([&](const Call& turn) { return AccountOfCode(turn, CodePurpose::ResetPassword, code); });
    if (!account) return Form(call.request, code, PageText(call.request, "code_invalid"));
    std::optional<LoginAttempts::Attempt> attempt =
        guards.attempts.TryAdmit("reset of " + AttemptSubject(*account), call.request.clientAddress, call.Now());
    if (!attempt) {
        Response page = Form(call.request, code, PageText(call.request, "too_many_attempts"));
        page.status = Status::TooManyRequests;
        return page;
    }

    std::string passwordHash;
    try {
        passwordHash = guards.passwords.Hash(password);
    } catch (const HashingFailure& failure) {
        // The page again, in place of the API's answer, with the code still good for another try.
        Log::Warning("Server: a password could not be hashed: {}", failure.what());
        Response page = Form(call.request, code, PageText(call.request, "server_busy"));
        page.status = Status::Unavailable;
        return page;
    }
    const bool reset = call.InTurn([&](const Call& turn) {
        // Another request may have used it meanwhile.
        if (RedeemCode(turn, CodePurpose::ResetPassword, code) != account) return false;
        SetPassword(turn, *account, passwordHash);
        // Having read the mail proves the address.
        turn.db.Run("UPDATE accounts SET email_verified = 1 WHERE id = ?", {*account});
        return true;
    });
    if (!reset) {
        attempt->Failed();
        return Form(call.request, code, PageText(call.request, "code_invalid"));
    }
    attempt->Succeeded();
    Response done{.status = Status::SeeOther};
    done.headers = {{"Location", std::string(kDonePath)}, {"Cache-Control", "no-store"}};
    return done;
}

}  // namespace

void AddPasswordResetRoutes(Router& router, AccountGuards& guards) {
    router.AddApi("POST", "/auth/forgot-password", ForgotPassword);
    router.Add("GET", kResetPagePath, ShowForm, Lane::Ordinary);
    router.Add("GET", kDonePath, ShowDone, Lane::Ordinary);
    router.Add(
        "POST", kResetPagePath, [&guards](const Outside& call) { return SubmitForm(call, guards); }, Lane::Slow,
        kMaxFormBytes);
}

}  // namespace vintaro::localserver
