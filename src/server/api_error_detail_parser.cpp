/*
 * Pulls one readable message out of an error body by searching for quoted member names. `Parse`
 * first tries the entries of an array after "detail", where known length refusals get the game's
 * own wording and others their "msg", and then falls back to a plain string. The helpers pass
 * views into the caller's body along, so that body must stay alive until `Parse` has copied the
 * result into a string.
 */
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
    // Text that is empty or all blanks gives `kNone`, which must be ruled out before the character
    // is read.
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == kNone || text[first] != expected) return std::nullopt;
    return text.substr(first + 1);
}

/// What follows the opening character of the first member of that name whose value begins with it.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view quotedName, char opening) {
    for (size_t at = text.find(quotedName); at != kNone; at = text.find(quotedName, at + 1)) {
        // The quoted name may also turn up as a value, with no colon after it, or hold a value of
        // another kind. Both cases move on to the next occurrence.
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
        // Skips the escaped character, so that in `a\"b"` the quote after the backslash does not
        // end the string and the content is `a\"b`. Text that ends before a closing quote gives
        // nothing.
        if ((*value)[i] == '\\') ++i;
    }
    return std::nullopt;
}

/// The member that an entry's location ends in, still quoted: `"password"` of `["body", "password"]`.
std::string_view FindMember(std::string_view entry) {
    const std::string_view value = FindValue(entry, R"("loc")", '[').value_or("");
    const size_t end = value.find(']');
    if (end == kNone) return {};
    const std::string_view location = value.substr(0, end);
    // Works back from the last quote. In `"body", "password"` the closing quote is at 17 and the
    // one before it at 8, so 10 characters from 8 on are taken, quotes included. Numbers after the
    // last name are passed over: `"items", 0` gives `"items"`.
    const size_t close = location.find_last_of('"');
    const size_t open = close == kNone || close == 0 ? kNone : location.find_last_of('"', close - 1);
    return open == kNone ? std::string_view() : location.substr(open, close - open + 1);
}

struct LengthRefusal {
    std::string_view type;
    std::string_view member;
    std::string_view detail;
};

// The members keep their quotes, because `FindMember` gives them back that way. A pair that is not
// listed, such as a `current_password` that is too short, falls through to the server's own
// message.
constexpr std::array kLengthRefusals{
    LengthRefusal{"string_too_short", R"("password")", PasswordTooShortMessage},
    LengthRefusal{"string_too_short", R"("new_password")", PasswordTooShortMessage},
    LengthRefusal{"string_too_short", R"("username")", UsernameTooShortMessage},
    LengthRefusal{"string_too_short", R"("email")", EmailMissingMessage},
    LengthRefusal{"string_too_long", R"("password")", PasswordTooLongMessage},
    LengthRefusal{"string_too_long", R"("new_password")", PasswordTooLongMessage},
    LengthRefusal{"string_too_long", R"("current_password")", PasswordTooLongMessage},
    LengthRefusal{"string_too_long", R"("username")", UsernameTooLongMessage},
    LengthRefusal{"string_too_long", R"("email")", EmailTooLongMessage},
    LengthRefusal{"string_too_long", R"("login")", WrongLoginMessage},
    LengthRefusal{"string_too_long", R"("token")", WrongCodeMessage},
};

std::string UnescapeJsonString(std::string_view escaped) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEscapes{
        {{"\\\"", "\""}, {"\\\\", "\\"}, {"\\n", "\n"}, {"\\r", "\r"}, {"\\t", "\t"}}};
    std::string text(escaped);
    for (const auto& [from, to] : kEscapes) text = ReplaceAll(text, from, to);
    return text;
}

std::optional<std::string> ParseValidationEntry(std::string_view entry) {
    const std::optional<std::string_view> type = FindString(entry, R"("type")");
    const std::string_view member = FindMember(entry);
    for (const LengthRefusal& refusal : kLengthRefusals) {
        // An entry without a type matches no row, since an empty optional never equals a value.
        if (type == refusal.type && member == refusal.member) return std::string(refusal.detail);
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
        // An entry that yields no message does not end the search; the next one gets its turn.
        if (auto detail = ParseValidationEntry(text.substr(open + 1, i - open - 1))) return detail;
        open = kNone;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Parse(std::string_view body) {
    const size_t name = body.find(kDetailName);
    if (name == kNone) return std::nullopt;
    // The bracket may lie inside a plain string, as in `{"detail":"Bad [x]"}`. The scan then finds
    // no entry, and the string search below still gives `Bad [x]`.
    if (const size_t array = body.find('[', name); array != kNone) {
        if (auto detail = TryParseValidationArray(body.substr(array))) return detail;
    }
    const auto detail = FindString(body, kDetailName);
    if (!detail) return std::nullopt;
    return UnescapeJsonString(*detail);
}

}  // namespace vintaro::ApiErrorDetailParser
