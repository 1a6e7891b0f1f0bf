#include "localserver/storage/secrets.h"

#include <array>
#include <stdexcept>

#include <sodium.h>

namespace vintaro::localserver {
namespace {

constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

using Bits256 = std::array<unsigned char, 32>;

std::string ToHex(const Bits256& bytes) {
    std::array<char, 2 * sizeof(Bits256) + 1> hex{};
    return sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
}

}  // namespace

void InitializeSecrets() {
    if (sodium_init() < 0) {
        throw std::runtime_error("Cannot initialise libsodium");
    }
}

std::string NewToken() {
    Bits256 bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return ToHex(bytes);
}

std::string NewCode(std::size_t length) {
    std::string code(length, ' ');
    for (char& character : code) {
        character = kCodeAlphabet[randombytes_uniform(kCodeAlphabet.size())];
    }
    return code;
}

std::string NormalizeCode(std::string_view typed) {
    std::string code;
    for (const char character : typed) {
        if (character >= 'a' && character <= 'z') {
            code += static_cast<char>(character - 'a' + 'A');
        } else if (character != ' ' && character != '-') {
            code += character;
        }
    }
    return code;
}

std::string Fingerprint(std::string_view text) {
    Bits256 digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    return ToHex(digest);
}

std::string HashPassword(std::string_view password, PasswordCost cost) {
    const bool standard = cost == PasswordCost::Standard;
    const auto passes = standard ? crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE : crypto_pwhash_argon2id_OPSLIMIT_MIN;
    const auto memory = standard ? crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE : crypto_pwhash_argon2id_MEMLIMIT_MIN;
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), passes, memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("Not enough memory to hash a password");
    }
    return hash.data();
}

bool PasswordMatches(std::string_view password, const std::string& hash) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace vintaro::localserver
