#include "localserver/accounts/known_devices.h"

#include "localserver/storage/secrets.h"

namespace vintaro::localserver {
namespace {

/// As long as a refresh token, so that a player who comes back within a season is known.
constexpr UnixMs kDeviceLifetime = 90 * kMsPerDay;
/// Of one account; the least recently logged in is forgotten first.
constexpr std::int64_t kMaxDevices = 16;

}  // namespace

std::optional<std::int64_t> FindKnownDevice(Database& db, PlayerId account, std::string_view token, UnixMs now) {
    if (token.empty()) return std::nullopt;
    const std::string digest = Fingerprint(token);
    std::optional<std::int64_t> found;
    // Every row is compared in full, so that the time taken tells nothing of how much of a digest matched.
    for (const Row& device : db.Query("SELECT id, token_hash FROM known_devices WHERE account_id = ? AND issued_at > ?",
                                      {account, now - kDeviceLifetime})) {
        if (SameDigest(device.Text("token_hash"), digest)) found = device.Int("id");
    }
    return found;
}

std::string RenewDeviceToken(const Call& call, PlayerId account, std::optional<std::int64_t> device) {
    const std::string token = NewToken();
    const int renewed = device ? call.db.Run("UPDATE known_devices SET token_hash = ?, issued_at = ? WHERE id = ?",
                                             {Fingerprint(token), call.now, *device})
                               : 0;
    if (renewed == 0) {
        call.db.Run("INSERT INTO known_devices (account_id, token_hash, issued_at) VALUES (?, ?, ?)",
                    {account, Fingerprint(token), call.now});
        call.db.Run(R"(DELETE FROM known_devices WHERE account_id = ?1 AND id NOT IN
                           (SELECT id FROM known_devices WHERE account_id = ?1 ORDER BY issued_at DESC, id DESC LIMIT ?2))",
                    {account, kMaxDevices});
    }
    return token;
}

void ForgetDevices(Database& db, PlayerId account) {
    db.Run("DELETE FROM known_devices WHERE account_id = ?", {account});
}

}  // namespace vintaro::localserver
