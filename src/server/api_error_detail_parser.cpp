#include "server/api_error_detail_parser.h"

#include <array>
#include <utility>

#include "base/text.h"

namespace vintaro::ApiErrorDetailParser {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr std::string_view kBlanks = " \t\r\n\f\v";
constexpr std::string_view kDetailName = R"("detail")";

/// What follows `expected`, when that is the first character after any blanks.
std::optional<std::string_view> After(std::string_view text, char expected) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == kNone || text[first] != expected) return std::nullopt;
    return text.substr(first + 1);
}

/// What follows the opening character of the first member of that name whose value begins with it.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view quotedName, char opening) {
    for (size_t at = text.find(quotedName); at != kNone; at = text.find(quotedName, at + 1)) {
        const auto afterColon = After(text.substr(at + quotedName.size()), ':');
        if (!afterColon) continue;
        if (const auto value = After(*afterColon, opening)) return value;
    }
    return std::nullopt;
}

/// The content of a string member, still escaped.
std::optional<std::string_view> FindString(std::string_view text, std::string_view quotedName) {
    const auto value = FindValue(text, quotedName, '"');
    if (!value) return std::nullopt;
    for (size_t i = 0; i < value->size(); ++i) {
        if ((*value)[i] == '"') return value->substr(0, i);
        if ((*value)[i] == '\\') ++i;
    }
    return std::nullopt;
}

std::string_view FindLocation(std::string_view entry) {
    const std::string_view value = FindValue(entry, R"("loc")", '[').value_or("");
    const size_t end = value.find(']');
    return end == kNone ? std::string_view() : value.substr(0, end);
}

std::string UnescapeJsonString(std::string_view escaped) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEscapes{
        {{"\\\"", "\""}, {"\\\\", "\\"}, {"\\n", "\n"}, {"\\r", "\r"}, {"\\t", "\t"}}};
    std::string text(escaped);
    for (const auto& [from, to] : kEscapes) text = ReplaceAll(text, from, to);
    return text;
}

std::optional<std::string> ParseValidationEntry(std::string_view entry) {
    if (FindString(entry, R"("type")") == "string_too_short") {
        const std::string_view location = FindLocation(entry);
        if (Contains(location, R"("password")")) return std::string(PasswordTooShortMessage);
        if (Contains(location, R"("username")")) return std::string(UsernameTooShortMessage);
    }
    const std::string_view message = FindString(entry, R"("msg")").value_or("");
    if (message.empty()) return std::nullopt;
    return UnescapeJsonString(message);
}

/// An entry is what stands between two braces with no other brace inside.
std::optional<std::string> TryParseValidationArray(std::string_view text) {
    size_t open = kNone;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') open = i;
        if (text[i] != '}' || open == kNone) continue;
        if (auto detail = ParseValidationEntry(text.substr(open + 1, i - open - 1))) return detail;
        open = kNone;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Parse(std::string_view body) {
    const size_t name = body.find(kDetailName);
    if (name == kNone) return std::nullopt;
    if (const size_t array = body.find('[', name); array != kNone) {
        if (auto detail = TryParseValidationArray(body.substr(array))) return detail;
    }
    const auto detail = FindString(body, kDetailName);
    if (!detail) return std::nullopt;
    return UnescapeJsonString(*detail);
}

}  // namespace vintaro::ApiErrorDetailParser
