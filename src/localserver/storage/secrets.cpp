#include "localserver/storage/secrets.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include <argon2.h>
#include <fmt/format.h>
#include <sodium.h>

namespace vintaro::localserver {
namespace {

constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

using Bits256 = std::array<unsigned char, 32>;

std::string ToHex(const Bits256& bytes) {
    std::array<char, 2 * sizeof(Bits256) + 1> hex{};
    return sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
}

// What a stored hash holds.
struct Argon2Settings {
    std::uint32_t passes = 0;
    std::uint32_t kibibytes = 0;
    std::uint32_t lanes = 1;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
};

// Every hash this server writes, and libsodium wrote before, has one lane, 16 bytes of salt, 32 of hash, and a cost
// from the minimal to the standard one. A stored hash of any other shape or cost is refused before anything is
// allocated for it, so that no hash costs more than the standard one's 64 MiB.
constexpr std::size_t kSaltBytes = crypto_pwhash_argon2id_SALTBYTES;
constexpr std::size_t kHashBytes = 32;
constexpr std::uint32_t kLeastPasses = crypto_pwhash_argon2id_OPSLIMIT_MIN;
constexpr std::uint32_t kMostPasses = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr std::uint32_t kLeastKibibytes = crypto_pwhash_argon2id_MEMLIMIT_MIN / 1024;
constexpr std::uint32_t kMostKibibytes = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024;

std::string ToBase64(const std::vector<unsigned char>& bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    text.pop_back();
    return text;
}

// With a new salt, and room for the hash.
Argon2Settings NewSettings(PasswordCost cost) {
    const bool standard = cost == PasswordCost::Standard;
    Argon2Settings settings;
    settings.passes = standard ? kMostPasses : kLeastPasses;
    settings.kibibytes = standard ? kMostKibibytes : kLeastKibibytes;
    settings.salt.resize(kSaltBytes);
    randombytes_buf(settings.salt.data(), settings.salt.size());
    settings.hash.resize(kHashBytes);
    return settings;
}

std::string Written(const Argon2Settings& settings) {
    return fmt::format("$argon2id$v={}$m={},t={},p={}${}${}", static_cast<int>(ARGON2_VERSION_13), settings.kibibytes,
                       settings.passes, settings.lanes, ToBase64(settings.salt), ToBase64(settings.hash));
}

// Reads a stored hash from the front, as libsodium writes it.
class HashReader {
public:
    explicit HashReader(std::string_view text) : rest_(text) {}

    bool Literal(std::string_view literal) {
        if (!rest_.starts_with(literal)) return false;
        rest_.remove_prefix(literal.size());
        return true;
    }

    /// A decimal number without sign or leading zero, from `least` to `most`.
    std::optional<std::uint32_t> Number(std::uint32_t least, std::uint32_t most) {
        std::size_t length = 0;
        std::uint64_t value = 0;
        while (length < rest_.size() && rest_[length] >= '0' && rest_[length] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(rest_[length] - '0');
            if (value > most) return std::nullopt;
            ++length;
        }
        if (length == 0 || (length > 1 && rest_[0] == '0') || value < least) return std::nullopt;
        rest_.remove_prefix(length);
        return static_cast<std::uint32_t>(value);
    }

    /// Base64 up to the next '$' or the end, of exactly `count` bytes.
    std::optional<std::vector<unsigned char>> Bytes(std::size_t count) {
        const std::string_view text = rest_.substr(0, rest_.find('$'));
        std::vector<unsigned char> bytes(count);
        std::size_t length = 0;
        const char* end = nullptr;
        if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                              sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
            end != text.data() + text.size() || length != count) {
            return std::nullopt;
        }
        rest_.remove_prefix(text.size());
        return bytes;
    }

    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

std::optional<Argon2Settings> ParseArgon2(std::string_view text) {
    HashReader reader(text);
    if (!reader.Literal("$argon2id$v=") || reader.Number(ARGON2_VERSION_13, ARGON2_VERSION_13) == std::nullopt ||
        !reader.Literal("$m=")) {
        return std::nullopt;
    }
    const auto kibibytes = reader.Number(kLeastKibibytes, kMostKibibytes);
    if (!kibibytes || !reader.Literal(",t=")) return std::nullopt;
    const auto passes = reader.Number(kLeastPasses, kMostPasses);
    if (!passes || !reader.Literal(",p=")) return std::nullopt;
    const auto lanes = reader.Number(1, 1);
    if (!lanes || !reader.Literal("$")) return std::nullopt;
    auto salt = reader.Bytes(kSaltBytes);
    if (!salt || !reader.Literal("$")) return std::nullopt;
    auto hash = reader.Bytes(kHashBytes);
    if (!hash || !reader.AtEnd()) return std::nullopt;
    return Argon2Settings{*passes, *kibibytes, *lanes, std::move(*salt), std::move(*hash)};
}

// Each thread hashes in memory of its own, kept from one hash to the next at the largest size it needed. Mapping and
// unmapping it for every hash made the page faults of all other threads wait on the process's map while one unmapped.
struct HashingMemory {
    std::unique_ptr<std::uint8_t[]> block;
    std::size_t size = 0;
};

thread_local HashingMemory threadMemory;

int LendMemory(std::uint8_t** memory, std::size_t size) {
    if (threadMemory.size < size) {
        threadMemory = {};
        threadMemory.block.reset(new (std::nothrow) std::uint8_t[size]);
        if (threadMemory.block) threadMemory.size = size;
    }
    *memory = threadMemory.block.get();
    return threadMemory.block ? ARGON2_OK : ARGON2_MEMORY_ALLOCATION_ERROR;
}

// The library has wiped it already.
void KeepMemory(std::uint8_t* /*memory*/, std::size_t /*size*/) {}

argon2_context ContextFor(std::string_view password, const Argon2Settings& settings, std::vector<unsigned char>& out) {
    argon2_context context{};
    context.out = out.data();
    context.outlen = static_cast<std::uint32_t>(out.size());
    // Only read: the flags that would wipe it are not set.
    context.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(password.data()));
    context.pwdlen = static_cast<std::uint32_t>(password.size());
    context.salt = const_cast<std::uint8_t*>(settings.salt.data());
    context.saltlen = static_cast<std::uint32_t>(settings.salt.size());
    context.t_cost = settings.passes;
    context.m_cost = settings.kibibytes;
    context.lanes = settings.lanes;
    context.threads = 1;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = LendMemory;
    context.free_cbk = KeepMemory;
    context.flags = ARGON2_DEFAULT_FLAGS;
    return context;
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

bool SameDigest(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string HashPassword(std::string_view password, PasswordCost cost) {
    Argon2Settings settings = NewSettings(cost);
    argon2_context context = ContextFor(password, settings, settings.hash);
    if (const int result = argon2_ctx(&context, Argon2_id); result != ARGON2_OK) {
        throw HashingFailure(argon2_error_message(result));
    }
    return Written(settings);
}

std::string UnmatchableHash(PasswordCost cost) {
    Argon2Settings settings = NewSettings(cost);
    randombytes_buf(settings.hash.data(), settings.hash.size());
    return Written(settings);
}

bool PasswordMatches(std::string_view password, const std::string& hash) {
    const std::optional<Argon2Settings> settings = ParseArgon2(hash);
    if (!settings) return false;
    std::vector<unsigned char> computed(settings->hash.size());
    argon2_context context = ContextFor(password, *settings, computed);
    const int result = argon2_verify_ctx(&context, reinterpret_cast<const char*>(settings->hash.data()), Argon2_id);
    if (result != ARGON2_OK && result != ARGON2_VERIFY_MISMATCH) throw HashingFailure(argon2_error_message(result));
    return result == ARGON2_OK;
}

void ReleasePasswordMemory() {
    threadMemory = {};
}

}  // namespace vintaro::localserver
