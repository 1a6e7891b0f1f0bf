// Encodings, digests and compression. Bytes are held in std::string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro {

/// Lower-case.
std::string ToHex(std::string_view bytes);

/// The standard alphabet, padded.
std::string EncodeBase64(std::string_view bytes);
/// Needs the padding; skips ASCII white space.
std::optional<std::string> DecodeBase64(std::string_view text);

/// Raw digests: 20 and 32 bytes.
std::string Sha1(std::string_view bytes);
std::string Sha256(std::string_view bytes);

/// From the operating system's generator: fit for tokens.
std::string SecureRandomBytes(size_t count);

std::string Gzip(std::string_view bytes);
/// Nothing for damaged data, or when the result would pass `maxBytes`.
std::optional<std::string> Gunzip(std::string_view bytes, size_t maxBytes);

/// Percent-escapes all but letters, digits and "-._~".
std::string EscapeUriComponent(std::string_view text);
/// Leaves "+" and malformed escapes as they are.
std::string UnescapeUriComponent(std::string_view text);

}  // namespace vintaro
