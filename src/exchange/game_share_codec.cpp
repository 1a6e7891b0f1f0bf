/*
 * Packs JSON into the "g" parameter of a share link and gets it back, and picks short ids and
 * hosted list ids out of links. Encoding is optional gzip followed by URL-safe base64; no flag
 * records the compression, so decoding looks at the first bytes. TryDecodeToJson is the way in for
 * mixed input and passes JSON through untouched apart from trimming.
 */
#include "exchange/game_share_codec.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/core.h>

#include "base/bytes.h"
#include "base/text.h"

namespace vintaro::GameShareCodec {
namespace {

/// Up to this size gzip's header and trailer eat what it saves.
constexpr size_t kLongestUncompressedBytes = 256;
// JSON text can't begin with these bytes, so they tell compressed data from plain.
constexpr std::string_view kGzipMagic = "\x1F\x8B";

// A blank id counts as absent, which lets ExtractShortParam go on from an empty "s=" to "short".
std::optional<std::string> TrimmedId(std::string_view id) {
    if (IsBlank(id)) return std::nullopt;
    return Trim(id);
}

// Needs a "?" in the input: a bare "s=abc" gives nothing.
std::optional<std::string> ExtractId(std::string_view input, std::string_view name) {
    return TrimmedId(ParseQueryParam(ExtractQueryTarget(input).value_or(""), name).value_or(""));
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    // Padding, "+" and "/" have meanings of their own in a query, so they are dropped or swapped;
    // Base64UrlDecode undoes both.
    std::string text = TrimEnd(EncodeBase64(bytes), "=");
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    return text;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    std::string standard(text);
    std::ranges::replace(standard, '-', '+');
    std::ranges::replace(standard, '_', '/');
    // Restores the padding: "Zg" has two characters in its last group and becomes "Zg==", three
    // would get one "=". A remainder of one can't come from whole bytes and is left as it is.
    if (const size_t lastGroup = standard.size() % 4; lastGroup >= 2) standard.append(4 - lastGroup, '=');
    return DecodeBase64(standard);
}

std::string EncodeJsonToGParam(std::string_view json) {
    if (json.empty()) throw std::invalid_argument("Empty JSON");
    if (json.size() > kLongestUncompressedBytes) {
        const std::string compressed = Gzip(json);
        // Gzip is kept only when it is really shorter. 256 bytes go out plain, 257 are tried.
        if (compressed.size() < json.size()) return Base64UrlEncode(compressed);
    }
    return Base64UrlEncode(json);
}

ExchangeResult<std::string> DecodeGParamToJson(std::string_view gParam) {
    if (IsBlank(gParam)) return ExchangeError{"Empty g param"};
    std::optional<std::string> bytes = Base64UrlDecode(Trim(gParam));
    if (!bytes) return ExchangeError{"Bad base64 data"};
    // The size limit holds for the unpacked data, since a short token can expand to far more. A
    // failed unpacking leaves `bytes` empty for the next check.
    if (bytes->starts_with(kGzipMagic)) bytes = Gunzip(*bytes, kMaxDecodedBytes);
    if (!bytes) return ExchangeError{"Bad gzip data"};
    return SanitizeUtf8(*bytes);
}

std::string BuildTargetUrl(std::string_view sharePage, std::string_view target) {
    return fmt::format("{}?{}", sharePage, target);
}

std::string BuildShareUrl(std::string_view sharePage, std::string_view json) {
    return BuildTargetUrl(sharePage, "g=" + EncodeJsonToGParam(json));
}

std::string BuildShortShareUrl(std::string_view sharePage, std::string_view shortId) {
    if (IsBlank(shortId)) throw std::invalid_argument("Empty short id");
    // Escaped because an id with "&" or "=" would otherwise break up the query.
    return BuildTargetUrl(sharePage, "s=" + EscapeUriComponent(Trim(shortId)));
}

std::optional<std::string> ParseQueryParam(std::string_view query, std::string_view name) {
    // The "=" belongs to the prefix, so a search for "g" does not hit "gl=...". The first match
    // wins, and unescaping after the split keeps an escaped "&" inside its value.
    const std::string prefix = fmt::format("{}=", name);
    for (const std::string& part : Split(query, "&")) {
        if (part.starts_with(prefix)) return UnescapeUriComponent(part.substr(prefix.size()));
    }
    return std::nullopt;
}

std::optional<std::string> ExtractQueryTarget(std::string_view url) {
    const std::string trimmed = Trim(url);
    const size_t mark = trimmed.find('?');
    if (mark == std::string::npos || mark + 1 == trimmed.size()) return std::nullopt;
    return trimmed.substr(mark + 1);
}

std::optional<std::string> ExtractShortParam(std::string_view input) {
    if (auto id = ExtractId(input, "s")) return id;
    return ExtractId(input, "short");
}

std::optional<std::string> ExtractGameListIdParam(std::string_view input) {
    return ExtractId(input, "gl");
}

std::optional<std::string> ExtractGParam(std::string_view input) {
    std::string text = Trim(input);
    if (text.empty()) return std::nullopt;
    if (Contains(text, "?")) return ParseQueryParam(ExtractQueryTarget(text).value_or(""), "g");
    if (text.starts_with("g=")) return UnescapeUriComponent(text.substr(2));
    // What is left must be a bare token. Tokens written here carry no padding, so an "=" marks
    // some other parameter.
    if (StartsWithIgnoreCase(text, "http") || text.starts_with('{') || Contains(text, "=")) return std::nullopt;
    return text;
}

std::string NormalizeTarget(std::string_view target) {
    const std::string trimmed = Trim(target);
    return trimmed.starts_with('?') ? trimmed.substr(1) : trimmed;
}

// Expects the target without its "?", as NormalizeTarget leaves it.
std::optional<std::string> HostedListIdOfTarget(std::string_view target) {
    constexpr std::string_view kPrefix = "gl=";
    if (!target.starts_with(kPrefix)) return std::nullopt;
    return TrimmedId(UnescapeUriComponent(target.substr(kPrefix.size())));
}

// Looks at the first character only; whether the text parses is for the readers to find out.
bool IsJsonText(std::string_view input) {
    const std::string text = Trim(input);
    return text.starts_with('{') || text.starts_with('[');
}

ExchangeResult<std::string> TryDecodeToJson(std::string_view input) {
    const std::string text = Trim(input);
    if (text.empty()) return ExchangeError{"empty"};
    if (IsJsonText(text)) return text;

    const std::string gParam = ExtractGParam(text).value_or("");
    if (gParam.empty()) return ExchangeError{"no_g_param"};
    ExchangeResult<std::string> json = DecodeGParamToJson(gParam);
    // Stricter than for pasted text: a bare array may be pasted, but a link must carry an object.
    if (json && !TrimStart(*json).starts_with('{')) return ExchangeError{"invalid_decoded_json"};
    return json;
}

}  // namespace vintaro::GameShareCodec
