#include "localserver/accounts/mail.h"

#include <algorithm>
#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "localserver/accounts/credentials.h"
#include "localserver/content/pages.h"
#include "localserver/storage/secrets.h"

namespace vintaro::localserver {
namespace {

struct CodeKind {
    /// Also names the mail's subject and text among the server's texts: mail.KEY.subject and mail.KEY.text, whose
    /// placeholders are {code} and {page}.
    const char* key;
    /// A code names its account by itself, so it must be too long to guess.
    std::size_t length;
    UnixMs lifetime;
};

constexpr CodeKind kVerification{
    "verify",
    10,
    kMsPerDay,
};
constexpr CodeKind kReset{
    "reset",
    24,
    kMsPerHour,
};

const CodeKind& KindOf(CodePurpose purpose) {
    return purpose == CodePurpose::VerifyEmail ? kVerification : kReset;
}

/// False when the account has as many good codes of that kind as it may.
bool MayAddCode(const Call& call, PlayerId account, const CodeKind& kind) {
    call.db.Run("DELETE FROM mailed_codes WHERE account_id = ? AND purpose = ? AND expires_at <= ?",
                {account, kind.key, call.now});
    const Row codes = call.db
                          .First(R"(SELECT count(*) AS live, coalesce(sum(expires_at > ?3), 0) AS recent
                                    FROM mailed_codes WHERE account_id = ?1 AND purpose = ?2)",
                                 {account, kind.key, call.now + kind.lifetime - kMsPerHour})
                          .value();
    return codes.Int("live") < kMaxLiveCodes && codes.Int("recent") < kMaxCodesAnHour;
}

/// False when the address had a mail of that kind too recently.
bool MayMail(const Call& call, const CodeKind& kind, std::string_view address) {
    call.db.Run("DELETE FROM mail_sent WHERE sent_at <= ?", {call.now - kMailInterval});
    return call.db.Run("INSERT OR IGNORE INTO mail_sent (address_key, kind, sent_at) VALUES (?, ?, ?)",
                       {KeyOf(address), kind.key, call.now}) > 0;
}

void NoteLimit(const Call& call, std::string_view limit) {
    if (call.site.limitLog) call.site.limitLog->Note(limit, call.request.clientAddress);
}

}  // namespace

std::string OutboxOf(const std::string& dataFolder) {
    return JoinPath(dataFolder, "outbox");
}

Outbox::Outbox(std::string folder) : folder_(std::move(folder)) {
    int last = 0;
    std::error_code noFolderYet;
    for (const auto& file : std::filesystem::directory_iterator(folder_, noFolderYet)) {
        last = std::max(last, ParseInt(file.path().stem().string()).value_or(0));
    }
    lastNumber_ = last;
}

std::size_t Outbox::Send(const Letter& letter) {
    const std::string file = JoinPath(folder_, fmt::format("{:06}.txt", ++lastNumber_));
    CreateFolder(folder_);
    const std::string text = fmt::format("To: {}\nSubject: {}\nDate: {}\n\n{}", letter.address, letter.subject,
                                         FormatIsoUtc(letter.date), letter.text);
    WriteFileAtomically(file, text, FileAccess::OwnerOnly);
    Log::Info("Server: mail \"{}\" written to {}", letter.subject, file);
    return text.size();
}

void MailCode(const Call& call, PlayerId account, CodePurpose purpose, std::string_view address) {
    const CodeKind& kind = KindOf(purpose);
    if (!MayAddCode(call, account, kind)) return NoteLimit(call, "mailed codes per account");
    if (!MayMail(call, kind, address)) return NoteLimit(call, "mail per address");

    const std::string code = NewCode(kind.length);
    call.db.Run("INSERT INTO mailed_codes (account_id, purpose, code_hash, expires_at) VALUES (?, ?, ?, ?)",
                {account, kind.key, Fingerprint(code), call.now + kind.lifetime});

    // Not the request's Host header, which would let anyone point the link at a site of their own.
    const std::string page = LinkAddress(call.request, call.site) + std::string(kResetPagePath);
    // In the language of the request that asks for it, which is the player's.
    const std::string text = PageText(call.request, fmt::format("mail.{}.text", kind.key));
    call.mail.push_back({std::string(address), PageText(call.request, fmt::format("mail.{}.subject", kind.key)),
                         ReplaceAll(ReplaceAll(text, "{page}", page), "{code}", code), call.now});
}

std::optional<PlayerId> AccountOfCode(const Call& call, CodePurpose purpose, std::string_view code) {
    const auto found =
        call.db.First("SELECT account_id FROM mailed_codes WHERE purpose = ? AND code_hash = ? AND expires_at > ?",
                      {KindOf(purpose).key, Fingerprint(NormalizeCode(code)), call.now});
    return found ? found->OptionalInt("account_id") : std::nullopt;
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
