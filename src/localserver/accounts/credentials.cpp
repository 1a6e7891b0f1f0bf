#include "localserver/accounts/credentials.h"

#include "base/text.h"
#include "localserver/accounts/known_devices.h"
#include "localserver/accounts/mail.h"
#include "localserver/accounts/names.h"
#include "localserver/accounts/sessions.h"

namespace vintaro::localserver {
namespace {

constexpr Length kUsernameLength{3, 64};
constexpr Length kEmailLength{1, 254};
constexpr UnixMs kUnverifiedLifetime = 7 * kMsPerDay;

/// Whether the account that holds a wanted name or address keeps it.
bool Keeps(const Call& call, const Row& holder, PlayerId except) {
    if (holder.Int("id") == except) return false;
    if (holder.Bool("email_verified") || call.now - holder.Int("last_activity_at") < kUnverifiedLifetime) return true;
    DeletePlayer(call, holder.Int("id"));
    return false;
}

}  // namespace

std::string KeyOf(std::string_view text) {
    return ToLower(ToUpper(text));
}

std::string ReadUsername(const Fields& body) {
    const std::string typed = body.Line("username", kUsernameLength);
    if (HoldsInvisible(typed)) throw Invalid("username", "must not contain invisible characters");
    // Its length again as it is stored, which one character of the typed name can take up to eighteen of.
    std::string username = Fields(Json::Object({{"username", NormalName(typed)}})).Line("username", kUsernameLength);
    // A login is a user name or an address, and "#" marks the long names of anonymous players, so neither may be
    // written with a character that looks like it.
    if (username.find_first_of("@#") != std::string::npos ||
        LookOf(username).find_first_of("@#") != std::string::npos) {
        throw Invalid("username", "must not contain @ or #");
    }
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
    // Names stored before their looks were compared may share one, and keep it while they stay as they are; but
    // another way to write that look is a new name, and could only come nearer to the other's.
    const auto holders =
        call.db.Query("SELECT * FROM accounts JOIN players USING (id) WHERE username_key = ? OR name_look = ?",
                      {KeyOf(username), LookOf(username)});
    bool taken = false;
    for (const Row& holder : holders) taken = Keeps(call, holder, except) || taken;
    if (taken) throw Refusal(Status::Conflict, "Username already taken");
}

void SetUsername(const Call& call, PlayerId account, std::string_view username) {
    call.db.Run("UPDATE players SET name = ? WHERE id = ?", {username, account});
    call.db.Run("UPDATE accounts SET username_key = ?, name_look = ? WHERE id = ?",
                {KeyOf(username), LookOf(username), account});
}

void FillNameLooks(Database& db) {
    Transaction transaction(db);
    for (const Row& account :
         db.Query("SELECT id, name FROM accounts JOIN players USING (id) WHERE name_look IS NULL")) {
        db.Run("UPDATE accounts SET name_look = ? WHERE id = ?", {LookOf(account.Text("name")), account.Int("id")});
    }
    transaction.Commit();
}

void RequireFreeEmail(const Call& call, std::string_view email, PlayerId except) {
    const auto holder =
        call.db.First("SELECT * FROM accounts JOIN players USING (id) WHERE email_key = ?", {KeyOf(email)});
    if (holder && Keeps(call, *holder, except)) throw Refusal(Status::Conflict, "Email already registered");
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
