/*
 * Converts bytes to and from text and packed forms, with OpenSSL doing the digests and Base64 and
 * zlib the compression. The functions share no state and hand back fresh strings. DecodeBase64 and
 * Gunzip answer bad input with nothing, while a failing digest, random source or compression
 * set-up throws.
 */
#include "base/bytes.h"

#include <array>
#include <stdexcept>

#define ZLIB_CONST
#include <fmt/core.h>
#include <openssl/evp.h>
#include <sys/random.h>
#include <zlib.h>

#include "base/scope_guard.h"
#include "base/text.h"

namespace vintaro {
namespace {

/// zlib's way of asking for the largest window with a gzip header.
constexpr int kGzipWindowBits = MAX_WBITS + 16;

const unsigned char* BytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* WritableBytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

// The string gets the algorithm's full digest length first, because EVP_Digest writes straight
// into it and is not told how much room there is.
std::string Digest(const EVP_MD* algorithm, std::string_view bytes) {
    std::string digest(EVP_MD_get_size(algorithm), '\0');
    if (EVP_Digest(bytes.data(), bytes.size(), WritableBytesOf(digest), nullptr, algorithm, nullptr) != 1) {
        throw std::runtime_error("The digest could not be computed");
    }
    return digest;
}

// Plain ranges, unlike isalnum, do not depend on the locale and cope with negative char values, as
// UTF-8 bytes may be.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    // Reading as unsigned char keeps bytes from 0x80 up positive, so both table indexes stay
    // within 0 to 15. 0x2F gives "2f".
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4U];
        hex += kDigits[byte & 0xFU];
    }
    return hex;
}

std::string EncodeBase64(std::string_view bytes) {
    // EVP_EncodeBlock ends its output with a NUL, hence the one extra byte. For 4 input bytes the
    // buffer is (4 + 2) / 3 * 4 + 1 = 9, and the returned length cuts it back to 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(WritableBytesOf(text), BytesOf(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string packed(text);
    std::erase_if(packed, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const std::string digits = TrimEnd(packed, "=");
    const size_t padding = packed.size() - digits.size();
    // Only "=" signs at the end count as padding. One further in stays among the digits and is
    // refused by the loop below.
    if (packed.size() % 4 != 0 || padding > 2) return std::nullopt;
    for (const char c : digits) {
        if (!IsAsciiLetterOrDigit(c) && c != '+' && c != '/') return std::nullopt;
    }
    std::string bytes(packed.size() / 4 * 3, '\0');
    // The decoder turns padding into zero bytes, which the resize then drops: "QQ==" fills 3
    // bytes, 2 of them padding, and leaves "A".
    EVP_DecodeBlock(WritableBytesOf(bytes), BytesOf(packed), static_cast<int>(packed.size()));
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string Sha1(std::string_view bytes) {
    return Digest(EVP_sha1(), bytes);
}

std::string Sha256(std::string_view bytes) {
    return Digest(EVP_sha256(), bytes);
}

std::string SecureRandomBytes(size_t count) {
    std::string bytes(count, '\0');
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop asks
    // for the rest until the string is full.
    for (size_t filled = 0; filled < count;) {
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0 && errno != EINTR) throw std::runtime_error("The system has no random numbers");
        if (got > 0) filled += got;
    }
    return bytes;
}

std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::bad_alloc();
    }
    // deflateBound gives the worst-case size for these settings, so one deflate call with Z_FINISH
    // can write the whole stream. It needs the initialised stream, so it cannot move above
    // deflateInit2.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = BytesOf(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = WritableBytesOf(packed);
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::optional<std::string> Gunzip(std::string_view bytes, size_t maxBytes) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return std::nullopt;
    const ScopeExit end([&] { inflateEnd(&stream); });
    stream.next_in = BytesOf(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());

    std::string unpacked;
    std::array<unsigned char, 16384> chunk{};
    while (true) {
        stream.next_out = chunk.data();
        stream.avail_out = chunk.size();
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Input that stops short makes inflate report Z_BUF_ERROR once it can get no further,
        // which ends the loop here. The limit is tested before the chunk is appended, so the
        // string never grows past maxBytes; a result of exactly maxBytes is accepted.
        if ((status != Z_OK && status != Z_STREAM_END) || stream.total_out > maxBytes) return std::nullopt;
        unpacked.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
        if (status == Z_STREAM_END) return unpacked;
    }
}

std::string EscapeUriComponent(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            // Works byte by byte, so a UTF-8 "é" becomes "%C3%A9". Without the cast a negative
            // char would be formatted with a minus sign.
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return escaped;
}

// A single pass, whose output is not read again: "%2541" becomes "%41", not "A". A "%" without two
// hex digits after it is copied as an ordinary character.
std::string UnescapeUriComponent(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::optional<int> high = HexDigitValue(text[i + 1]);
            const std::optional<int> low = HexDigitValue(text[i + 2]);
            if (high && low) {
                plain += static_cast<char>(*high * 16 + *low);
                i += 2;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace vintaro
