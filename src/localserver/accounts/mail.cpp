#include "localserver/accounts/mail.h"

#include <algorithm>
#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"

namespace vintaro::localserver {
namespace {

struct CodeKind {
    const char* key;
    const char* subject;
    /// With the placeholders {code} and {page}.
    const char* text;
    /// A code names its account by itself, so it must be too long to guess.
    std::size_t length;
    UnixMs lifetime;
};

constexpr CodeKind kVerification{
    "verify",
    "Confirm your e-mail address for Vintaro",
    "Enter this code in the game to confirm your address. It is good for a day.\n\nCode: {code}\n",
    10,
    kMsPerDay,
};
constexpr CodeKind kReset{
    "reset",
    "Reset your Vintaro password",
    "Open this link within an hour, while the server is running, to choose a new password:\n\n{page}?code={code}\n\n"
    "If the server has a new address by then, open the same page there and enter the code.\n\nCode: {code}\n",
    24,
    kMsPerHour,
};

const CodeKind& KindOf(CodePurpose purpose) {
    return purpose == CodePurpose::VerifyEmail ? kVerification : kReset;
}

/// Files are numbered, so that their names sort in the order of writing.
int NextMailNumber(const std::string& outbox) {
    int last = 0;
    for (const auto& file : std::filesystem::directory_iterator(outbox)) {
        last = std::max(last, ParseInt(file.path().stem().string()).value_or(0));
    }
    return last + 1;
}

void WriteMail(const Call& call, std::string_view address, std::string_view subject, std::string_view text) {
    const std::string outbox = OutboxOf(call.site);
    CreateFolder(outbox);
    const std::string file = JoinPath(outbox, fmt::format("{:06}.txt", NextMailNumber(outbox)));
    WriteFileAtomically(
        file, fmt::format("To: {}\nSubject: {}\nDate: {}\n\n{}", address, subject, FormatIsoUtc(call.now), text),
        FileAccess::OwnerOnly);
    Log::Info("Server: mail \"{}\" written to {}", subject, file);
}

}  // namespace

std::string OutboxOf(const Site& site) {
    return JoinPath(site.dataFolder, "outbox");
}

void MailCode(const Call& call, PlayerId account, CodePurpose purpose, std::string_view address) {
    const CodeKind& kind = KindOf(purpose);
    const std::string code = NewCode(kind.length);
    call.db.Run("REPLACE INTO mailed_codes (account_id, purpose, code_hash, expires_at) VALUES (?, ?, ?, ?)",
                {account, kind.key, Fingerprint(code), call.now + kind.lifetime});

    // Not the request's Host header, which would let anyone point the link at a site of their own.
    const std::string page = call.site.address + std::string(kResetPagePath);
    WriteMail(call, address, kind.subject, ReplaceAll(ReplaceAll(kind.text, "{page}", page), "{code}", code));
}

std::optional<PlayerId> RedeemCode(const Call& call, CodePurpose purpose, std::string_view code) {
    const auto redeemed = call.db.First(
        "DELETE FROM mailed_codes WHERE purpose = ? AND code_hash = ? AND expires_at > ? RETURNING account_id",
        {KindOf(purpose).key, Fingerprint(NormalizeCode(code)), call.now});
    return redeemed ? redeemed->OptionalInt("account_id") : std::nullopt;
}

void RevokeCode(Database& db, PlayerId account, CodePurpose purpose) {
    db.Run("DELETE FROM mailed_codes WHERE account_id = ? AND purpose = ?", {account, KindOf(purpose).key});
}

}  // namespace vintaro::localserver
