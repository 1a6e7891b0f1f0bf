// The format of share links: the "g" parameter that carries a record, and the ids of short links and hosted lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_result.h"

namespace vintaro::GameShareCodec {

/// A short link of compressed zeros would otherwise expand a thousandfold.
inline constexpr size_t kMaxDecodedBytes = size_t{4} << 20;

/// Base64 with "-" and "_" and without padding.
std::string Base64UrlEncode(std::string_view bytes);
/// Takes the text with or without its padding.
std::optional<std::string> Base64UrlDecode(std::string_view text);

/// Compresses a long text when that makes it shorter. Throws std::invalid_argument for an empty one.
std::string EncodeJsonToGParam(std::string_view json);
ExchangeResult<std::string> DecodeGParamToJson(std::string_view gParam);

/// The share page with a query such as "g=..." or "gl=...".
std::string BuildTargetUrl(std::string_view sharePage, std::string_view target);
std::string BuildShareUrl(std::string_view sharePage, std::string_view json);
/// Throws std::invalid_argument for a blank id.
std::string BuildShortShareUrl(std::string_view sharePage, std::string_view shortId);

/// The unescaped value of the first part of that name. A fragment is not removed.
std::optional<std::string> ParseQueryParam(std::string_view query, std::string_view name);
/// What follows the first "?", unless that is nothing.
std::optional<std::string> ExtractQueryTarget(std::string_view url);
/// The trimmed value of "s", else of "short". A blank id counts as absent.
std::optional<std::string> ExtractShortParam(std::string_view input);
/// The trimmed value of "gl". A blank id counts as absent.
std::optional<std::string> ExtractGameListIdParam(std::string_view input);
/// From a whole link, from "g=...", or a bare token.
std::optional<std::string> ExtractGParam(std::string_view input);

/// What the server answers for a short id, trimmed and without a leading "?".
std::string NormalizeTarget(std::string_view target);
/// The id in a normalized target "gl=...". A blank id counts as absent.
std::optional<std::string> HostedListIdOfTarget(std::string_view target);

/// A record's own text, as a share in the classic format gives it, rather than a link to one.
bool IsJsonText(std::string_view input);
/// The JSON text that the input is or carries. The errors are plain codes, not texts for the player.
ExchangeResult<std::string> TryDecodeToJson(std::string_view input);

}  // namespace vintaro::GameShareCodec
