// Random tokens and codes, and the hashes under which they and passwords are stored.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vintaro::localserver {

enum class PasswordCost { Standard, Minimal };

/// Must have run before anything below; throws when the system has no source of randomness.
void InitializeSecrets();

/// 256 random bits in hexadecimal.
std::string NewToken();
/// Random capitals and digits for people to type, without those that look alike; five bits a character.
std::string NewCode(std::size_t length);
/// A typed code as `NewCode` would have written it.
std::string NormalizeCode(std::string_view typed);
/// A fast hash in hexadecimal: enough for random secrets, not for passwords.
std::string Fingerprint(std::string_view text);
/// Whether two fingerprints are equal, in a time that does not depend on where they differ.
bool SameDigest(std::string_view a, std::string_view b);

/// Thrown when a password cannot be hashed or checked at all, such as for want of memory: it says nothing of the
/// password.
class HashingFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Argon2id, with salt and cost in the result, written as libsodium writes it (`$argon2id$v=19$m=…`). The calling
/// thread keeps the memory of the hash for the next one, until `ReleasePasswordMemory` or its end.
std::string HashPassword(std::string_view password, PasswordCost cost);
/// In the form of `HashPassword`, at the same cost to check, but matched by no password.
std::string UnmatchableHash(PasswordCost cost);
/// False for a hash that is malformed, or of another shape or a higher cost than this server writes. These two throw
/// `HashingFailure` when the library cannot compute the hash.
bool PasswordMatches(std::string_view password, const std::string& hash);
/// Frees what the calling thread kept for hashing (64 MiB after a hash at the standard cost).
void ReleasePasswordMemory();

}  // namespace vintaro::localserver
