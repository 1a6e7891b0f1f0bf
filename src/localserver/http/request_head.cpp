#include "localserver/http/request_head.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <fmt/core.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/bytes.h"
#include "base/text.h"

namespace vintaro::localserver {
namespace {

constexpr std::array<std::string_view, 2> kFramingNames{"Content-Length", "Transfer-Encoding"};

/// The methods passed on to the service; the router refuses those it does not serve.
constexpr std::array<std::string_view, 8> kKnownMethods{"GET",   "HEAD",   "POST",    "PUT",
                                                        "PATCH", "DELETE", "OPTIONS", "TRACE"};

struct Lookup {
    const char* name;
    std::string joined;
    int lines = 0;
};

MHD_Result Gather(void* context, MHD_ValueKind /*kind*/, const char* key, const char* value) {
    auto& lookup = *static_cast<Lookup*>(context);
    if (key == nullptr || !EqualsIgnoreCase(key, lookup.name)) return MHD_YES;
    if (lookup.lines++ > 0) lookup.joined += ", ";
    lookup.joined += value == nullptr ? "" : value;
    return MHD_YES;
}

Lookup Find(MHD_Connection* connection, const char* name) {
    Lookup lookup{.name = name};
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &Gather, &lookup);
    return lookup;
}

std::size_t HeaderLineCount(MHD_Connection* connection) {
    const int count = MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr);
    return count < 0 ? 0 : static_cast<std::size_t>(count);
}

/// A field name as the grammar has it: the library keeps a name with blanks or a colon in it as it came.
bool IsToken(std::string_view name) {
    constexpr std::string_view kMarks = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               kMarks.find(c) != std::string_view::npos;
    });
}

/// The library joins a folded line to the name of the line before it, so that a folded length or coding arrives as a
/// name that only begins with its own, and the body would be framed by a line that it did not read.
bool ExtendsFramingName(std::string_view name) {
    return std::any_of(kFramingNames.begin(), kFramingNames.end(), [&](std::string_view framing) {
        return name.size() > framing.size() && StartsWithIgnoreCase(name, framing);
    });
}

/// Digits only, no sign, no list, no overflow.
std::optional<std::uint64_t> PlainNumber(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

/// The lines of a head as the library splits them, each ended at a line feed, with or without the carriage return
/// before it, the first the request line; `whole` once the empty line that ends the head has come, and `bytes` what
/// the head takes up to there, or all that came while it is not whole. A line still arriving is not among them.
struct HeadLines {
    std::vector<std::string_view> lines;
    bool whole = false;
    std::size_t bytes = 0;
};

HeadLines LinesOf(std::string_view waiting) {
    HeadLines head{.bytes = waiting.size()};
    for (std::size_t start = 0, end = 0; (end = waiting.find('\n', start)) != std::string_view::npos; start = end + 1) {
        std::string_view line = waiting.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Empty lines before the request line are skipped.
        if (!line.empty()) {
            head.lines.push_back(line);
        } else if (!head.lines.empty()) {
            head.whole = true;
            head.bytes = end + 1;
            return head;
        }
    }
    return head;
}

/// The request line's target: between its first blank and its last, or to its end while it is still arriving.
std::string_view TargetOf(std::string_view requestLine, bool ended) {
    const std::size_t start = requestLine.find(' ');
    if (start == std::string_view::npos) return {};
    std::string_view rest = requestLine.substr(start + 1);
    if (ended) {
        if (const std::size_t last = rest.rfind(' '); last != std::string_view::npos) rest = rest.substr(0, last);
    }
    return rest;
}

/// A head too large for the listener: 414 where its target alone is, or has not ended within it, else 431.
Response TooLargeHead(std::string_view waiting) {
    std::size_t start = 0;
    while (start < waiting.size() && (waiting[start] == '\r' || waiting[start] == '\n')) ++start;
    const std::size_t end = waiting.find('\n', start);
    if (end == std::string_view::npos) return Response::Error(Status::UriTooLong, kLongAddressAdvice);
    if (TargetOf(waiting.substr(start, end - start), true).size() > kMaxTargetBytes) {
        return Response::Error(Status::UriTooLong, kLongAddressAdvice);
    }
    return Response::Error(Status::HeaderFieldsTooLarge, "Header lines too large");
}

/// The library takes a chunk size of sixteen hexadecimal digits at most, and answers a longer one itself.
constexpr std::size_t kMaxChunkSizeDigits = 16;

/// Of the chunks that came with the head: whether one declares a size longer than the library reads. Looks at the
/// size lines that have come whole, as far as the chunks between them have come.
bool DeclaresOverlongChunk(std::string_view body) {
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        if (end == std::string_view::npos) return false;
        const std::string_view line = body.substr(0, end);
        std::size_t digits = 0;
        std::uint64_t size = 0;
        for (; digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits])) != 0; ++digits) {
            if (digits == kMaxChunkSizeDigits) return true;
            const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(line[digits])));
            size = size * 16 + static_cast<std::uint64_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
        }
        if (digits == 0 || size == 0 || size > body.size()) return false;
        // The chunk's data and the line end after it.
        body.remove_prefix(std::min(body.size(), end + 1 + static_cast<std::size_t>(size) + 2));
    }
    return false;
}

}  // namespace

std::string Header(MHD_Connection* connection, const char* name) {
    return Find(connection, name).joined;
}

std::string PeerAddressOf(const sockaddr* address) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address == nullptr) return {};
    const void* bytes = nullptr;
    if (address->sa_family == AF_INET) bytes = &reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
    if (address->sa_family == AF_INET6) bytes = &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (bytes == nullptr || inet_ntop(address->sa_family, bytes, text.data(), text.size()) == nullptr) return {};
    return text.data();
}

std::string OwnAddressOf(int socket) {
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&storage), &size) != 0) return {};
    const auto* address = reinterpret_cast<const sockaddr*>(&storage);
    if (address->sa_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
        return fmt::format("http://{}:{}", PeerAddressOf(address), ntohs(ipv4->sin_port));
    }
    if (address->sa_family != AF_INET6) return {};
    const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(address);
    const int port = ntohs(ipv6->sin6_port);
    if (IN6_IS_ADDR_V4MAPPED(&ipv6->sin6_addr)) {
        sockaddr_in ipv4{.sin_family = AF_INET};
        std::memcpy(&ipv4.sin_addr, &ipv6->sin6_addr.s6_addr[12], sizeof ipv4.sin_addr);
        return fmt::format("http://{}:{}", PeerAddressOf(reinterpret_cast<const sockaddr*>(&ipv4)), port);
    }
    return fmt::format("http://[{}]:{}", PeerAddressOf(address), port);
}

std::string PeerAddressOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info == nullptr ? std::string() : PeerAddressOf(info->client_addr);
}

void ReadTarget(Request& request) {
    const std::string_view target = request.target;
    const std::size_t queryStart = target.find('?');
    request.path = UnescapeUriComponent(target.substr(0, queryStart));
    if (queryStart == std::string_view::npos) return;
    for (const std::string& pair : Split(target.substr(queryStart + 1), "&", EmptyPieces::Drop)) {
        const std::size_t equals = pair.find('=');
        const auto decode = [](std::string_view text) { return UnescapeUriComponent(ReplaceAll(text, "+", " ")); };
        request.query.emplace(decode(std::string_view(pair).substr(0, equals)),
                              equals == std::string::npos ? std::string() : decode(pair.substr(equals + 1)));
    }
}

Framing FramingOf(MHD_Connection* connection) {
    struct Lengths {
        std::optional<std::uint64_t> value;
        bool malformed = false;
        bool chunked = false;
    } lengths;
    const auto look = [](void* context, MHD_ValueKind /*kind*/, const char* key, const char* value) -> MHD_Result {
        auto& found = *static_cast<Lengths*>(context);
        if (key == nullptr) return MHD_YES;
        if (!IsToken(key) || ExtendsFramingName(key)) found.malformed = true;
        if (EqualsIgnoreCase(key, "Transfer-Encoding")) found.chunked = true;
        if (!EqualsIgnoreCase(key, "Content-Length")) return MHD_YES;
        const std::optional<std::uint64_t> length = PlainNumber(Trim(value == nullptr ? "" : value));
        if (!length || (found.value && *found.value != *length)) found.malformed = true;
        found.value = length;
        return MHD_YES;
    };
    MHD_get_connection_values(connection, MHD_HEADER_KIND, look, &lengths);
    if (lengths.malformed || (lengths.value && lengths.chunked)) return {.malformed = true};
    return {.declaredLength = lengths.value, .chunked = lengths.chunked};
}

bool HeadEnd::Whole(std::string_view more) {
    // As `LinesOf` reads them.
    for (const char c : more) {
        if (whole_) break;
        ++seen_;
        if (c != '\n') {
            if (lineBytes_++ == 0) lineOpensWithReturn_ = c == '\r';
            continue;
        }
        const bool empty = lineBytes_ == 0 || (lineBytes_ == 1 && lineOpensWithReturn_);
        whole_ = empty && begun_;
        begun_ = begun_ || !empty;
        lineBytes_ = 0;
    }
    return whole_;
}

std::optional<Response> ScreenWaiting(std::string_view waiting) {
    const HeadLines head = LinesOf(waiting);
    if (head.bytes > kMaxHeaderBytes) return TooLargeHead(waiting);
    if (!head.whole) return std::nullopt;
    bool framing = false;
    bool chunked = false;
    for (std::size_t line = 1; line < head.lines.size(); ++line) {
        const std::string_view text = head.lines[line];
        // A folded line goes on the one before it, which the library reads as one whatever it adds.
        if (text.starts_with(' ') || text.starts_with('\t')) {
            if (framing) return Response::Error(Status::BadRequest, "Malformed request");
            continue;
        }
        const std::size_t colon = text.find(':');
        const std::string_view name = text.substr(0, colon);
        framing = std::any_of(kFramingNames.begin(), kFramingNames.end(),
                              [&](std::string_view framingName) { return EqualsIgnoreCase(name, framingName); });
        chunked = chunked || (colon != std::string_view::npos && EqualsIgnoreCase(name, "Transfer-Encoding"));
        if (colon == std::string_view::npos || !EqualsIgnoreCase(name, "Content-Length")) continue;
        // As the library reads it: the blanks before the value skipped, and nothing but digits after them.
        std::string_view value = text.substr(colon + 1);
        while (value.starts_with(' ') || value.starts_with('\t')) value.remove_prefix(1);
        if (!PlainNumber(value)) return Response::Error(Status::BadRequest, "Malformed request");
    }
    if (chunked && DeclaresOverlongChunk(waiting.substr(head.bytes))) {
        return Response::Error(Status::PayloadTooLarge, "Request too large");
    }
    return std::nullopt;
}

Request HeadOf(std::string_view waiting) {
    const HeadLines head = LinesOf(waiting);
    Request request;
    std::size_t start = 0;
    while (start < waiting.size() && (waiting[start] == '\r' || waiting[start] == '\n')) ++start;
    const std::size_t end = waiting.find('\n', start);
    std::string_view requestLine = waiting.substr(start, end == std::string_view::npos ? waiting.npos : end - start);
    if (requestLine.ends_with('\r')) requestLine.remove_suffix(1);
    const std::string_view method = requestLine.substr(0, requestLine.find(' '));
    request.method = method == "HEAD" ? "GET" : std::string(method);
    // Enough of a target too long to be served to tell where it was going.
    request.target = TargetOf(requestLine, end != std::string_view::npos).substr(0, kMaxTargetBytes);
    ReadTarget(request);
    for (std::size_t line = 1; line < head.lines.size(); ++line) {
        const std::string_view text = head.lines[line];
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = text.substr(0, colon);
        const std::string value(Trim(text.substr(colon + 1)));
        for (auto [wanted, field] :
             {std::pair{"Accept", &request.accept}, std::pair{"Accept-Language", &request.acceptLanguage},
              std::pair{"Host", &request.host}, std::pair{"Origin", &request.origin}}) {
            if (EqualsIgnoreCase(name, wanted)) *field = field->empty() ? value : *field + ", " + value;
        }
    }
    return request;
}

std::optional<Response> Screen(MHD_Connection* connection, const Request& request, std::string_view method,
                               std::string_view version) {
    if (method == "PRI") return Response::Error(Status::MethodNotAllowed, "Method not allowed");
    if (std::find(kKnownMethods.begin(), kKnownMethods.end(), method) == kKnownMethods.end()) {
        return Response::Error(Status::BadRequest, "Malformed request");
    }
    if (request.target.size() > kMaxTargetBytes) return Response::Error(Status::UriTooLong, kLongAddressAdvice);
    if (request.path.size() > kMaxPathBytes) return Response::Error(Status::UriTooLong, "Path too long");
    const MHD_ConnectionInfo* head = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (HeaderLineCount(connection) > kMaxHeaderLines || (head != nullptr && head->header_size > kMaxHeaderBytes)) {
        return Response::Error(Status::HeaderFieldsTooLarge, "Header lines too large");
    }
    // HTTP/1.0 has no chunked bodies, so a peer of that version would read the chunks as the body.
    if (const Framing framing = FramingOf(connection);
        framing.malformed || (framing.chunked && version == MHD_HTTP_VERSION_1_0)) {
        return Response::Error(Status::BadRequest, "Malformed request");
    }
    // The library reads only chunked bodies, and would wait for the end of any other as if it had no length. It skips
    // the blanks before a value but not those after, so "chunked " is one it cannot read.
    if (const Lookup coding = Find(connection, "Transfer-Encoding");
        coding.lines > 0 && !EqualsIgnoreCase(coding.joined, "chunked")) {
        return Response::Error(Status::NotImplemented, "Unsupported transfer coding");
    }
    if (StartsWithIgnoreCase(Header(connection, "Content-Type"), "multipart/") ||
        Find(connection, "Content-Encoding").lines > 0) {
        return Response::Error(Status::UnsupportedMediaType, "Unsupported body format");
    }
    return std::nullopt;
}

}  // namespace vintaro::localserver
