#include "localserver/accounts/credentials.h"

#include "base/text.h"
#include "localserver/accounts/known_devices.h"
#include "localserver/accounts/mail.h"
#include "localserver/accounts/sessions.h"

namespace vintaro::localserver {
namespace {

constexpr Length kUsernameLength{3, 64};
constexpr Length kEmailLength{1, 254};
constexpr UnixMs kUnverifiedLifetime = 7 * kMsPerDay;

/// Whether the account that holds a wanted name or address keeps it.
bool Keeps(const Call& call, const std::optional<Row>& holder, PlayerId except) {
    if (!holder || holder->Int("id") == except) return false;
    if (holder->Bool("email_verified") || call.now - holder->Int("last_activity_at") < kUnverifiedLifetime) return true;
    DeletePlayer(call, holder->Int("id"));
    return false;
}

}  // namespace

std::string KeyOf(std::string_view text) {
    return ToLower(ToUpper(text));
}

std::string ReadUsername(const Fields& body) {
    std::string username = body.Line("username", kUsernameLength);
    // A login is a user name or an address, and "#" marks the long names of anonymous players.
    if (username.find_first_of("@#") != std::string::npos) throw Invalid("username", "must not contain @ or #");
    return username;
}

std::string ReadEmail(const Fields& body) {
    std::string email = body.Line("email", kEmailLength);
    const std::vector<std::string> parts = Split(email, "@");
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty() || Contains(email, " ")) {
        throw Invalid("email", "is not a valid address");
    }
    return email;
}

void RequireFreeUsername(const Call& call, std::string_view username, PlayerId except) {
    const auto holder =
        call.db.First("SELECT * FROM accounts JOIN players USING (id) WHERE username_key = ?", {KeyOf(username)});
    if (Keeps(call, holder, except)) throw Refusal(Status::Conflict, "Username already taken");
}

void RequireFreeEmail(const Call& call, std::string_view email, PlayerId except) {
    const auto holder =
        call.db.First("SELECT * FROM accounts JOIN players USING (id) WHERE email_key = ?", {KeyOf(email)});
    if (Keeps(call, holder, except)) throw Refusal(Status::Conflict, "Email already registered");
}

void DropPendingEmail(Database& db, PlayerId account) {
    db.Run("UPDATE accounts SET pending_email = NULL, pending_email_key = NULL WHERE id = ?", {account});
    RevokeCode(db, account, CodePurpose::VerifyEmail);
}

void SetPassword(const Call& call, PlayerId account, std::string_view passwordHash, std::int64_t keptSession) {
    call.db.Run("UPDATE accounts SET password_hash = ? WHERE id = ?", {passwordHash, account});
    call.db.Run("DELETE FROM sessions WHERE account_id = ? AND id != ?", {account, keptSession});
    SessionsChanged(call, account);
    ForgetDevices(call.db, account);
    DropPendingEmail(call.db, account);
    RevokeCode(call.db, account, CodePurpose::ResetPassword);
}

}  // namespace vintaro::localserver
