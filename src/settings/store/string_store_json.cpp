/*
 * Turns a library tree into compact JSON text and back. Writing is one recursive pass that appends
 * to a single string. Reading goes through stages: a bracket scan of the raw text, the parser, a
 * token count, the building of nodes, and the depth and size check on the finished tree. A
 * `std::runtime_error` from any stage becomes the error text of `TryPopulateFromJson`, which
 * assigns the caller's store only after the last one.
 */
#include "settings/store/string_store_json.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <fmt/core.h>

#include "base/json.h"
#include "base/text.h"
#include "settings/store/string_store_validator.h"

namespace vintaro::StringStoreJson {
namespace {

using namespace StringStoreLimits;

// An excerpt starts up to 40 bytes before the offending bracket, which leaves about 80 of its 120
// bytes for what follows.
constexpr size_t kExcerptLead = 40;
constexpr size_t kExcerptLength = 120;
constexpr size_t kPreviewLength = 240;

// Written directly: a Json value in between would copy the whole library once more at every save.
void WriteNode(const StringStoreNode& node, std::string& out) {
    out += R"({"Name":)";
    out += Json::Quote(node.Name);
    out += node.IsFolder ? R"(,"IsFolder":true)" : R"(,"IsFolder":false)";
    // Absent content is left out while empty content is written as "", so reading restores the
    // difference.
    if (node.Content) {
        out += R"(,"Content":)";
        out += Json::Quote(*node.Content);
    }
    out += R"(,"Children":[)";
    for (const auto& child : node.Children) {
        if (child != node.Children.front()) out += ',';
        WriteNode(*child, out);
    }
    out += ']';
    if (!node.Id.empty()) {
        out += R"(,"Id":)";
        out += Json::Quote(node.Id);
    }
    out += R"(,"ChangedAt":)";
    out += std::to_string(node.ChangedAt);
    out += '}';
}

/// What the brackets outside strings say about a text. Their kinds are not matched against each other.
struct BracketScan {
    int maxDepth = 0;
    std::optional<size_t> firstTooDeepAt;
    std::optional<size_t> unbalancedAt;
};

/// The position of the quote that closes the string opened at `opening`; the end of the text when there is none.
size_t FindStringEnd(std::string_view text, size_t opening) {
    for (size_t at = opening + 1; at < text.size(); ++at) {
        if (text[at] == '"') return at;
        // An escaped character cannot close the string, so it is skipped. In `"a\"b"` the
        // backslash at 2 skips the quote at 3, and the string ends at 5. A backslash at the very
        // end moves past the text, which still gives its size.
        if (text[at] == '\\') [[unlikely]]
            ++at;
    }
    return text.size();
}

BracketScan ScanBrackets(std::string_view text) {
    BracketScan scan;
    int depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            at = FindStringEnd(text, at);
        } else if (c == '{' || c == '[') {
            // The scan goes on after the first bracket that is too deep, so that the error can
            // name the greatest depth as well.
            scan.maxDepth = std::max(scan.maxDepth, ++depth);
            if (depth > MaxJsonNestingDepth && !scan.firstTooDeepAt) scan.firstTooDeepAt = at;
        } else if ((c == '}' || c == ']') && --depth < 0) {
            // Only a closing bracket lowers the depth. In `{}}` it goes 1, 0, -1, and the scan
            // ends with position 2.
            scan.unbalancedAt = at;
            return scan;
        }
    }
    // A bracket is still open, so the text is not empty and the subtraction cannot wrap. An
    // unclosed string can lead here too, as it swallows the closing brackets after it.
    if (depth != 0) scan.unbalancedAt = text.size() - 1;
    return scan;
}

std::string Excerpt(std::string_view text, size_t start, size_t length) {
    const bool textFollows = start + length < text.size();
    // The cut counts bytes and can split a UTF-8 character, hence the clean-up of the piece.
    return SanitizeUtf8(text.substr(start, length)) + (textFollows ? "..." : "");
}

/// The checks that need no parser.
void EnsureSoundStructure(std::string_view json) {
    // Without any '{', `find` gives `npos` and the whole text is tested, so `42` is refused just
    // like `[{}]`, whose prefix is `[`.
    if (!IsBlank(json.substr(0, json.find('{'))))
        throw StringStoreLoadException("USER_GAMES JSON is not a JSON object.");

    const BracketScan scan = ScanBrackets(json);
    if (scan.unbalancedAt) {
        // The second scan runs over the trimmed text, so the reported position does not count
        // leading white space.
        throw StringStoreLoadException(
            fmt::format("USER_GAMES JSON is not valid JSON: unbalanced brackets near position {}.",
                        ScanBrackets(Trim(json)).unbalancedAt.value_or(0)));
    }
    if (!scan.firstTooDeepAt) return;
    const size_t at = *scan.firstTooDeepAt;
    // The `min` keeps the excerpt's start from wrapping below zero: a bracket at 25 gives start 0,
    // one at 100 gives 60.
    throw StringStoreLoadException(fmt::format(
        "USER_GAMES JSON deserialize rejected bracket nesting depth {} (limit {}) near char {}: '{}'. "
        "JSON length={}. JSON preview: {}",
        scan.maxDepth, MaxJsonNestingDepth, at, Excerpt(json, at - std::min(at, kExcerptLead), kExcerptLength),
        Utf16Length(json), Excerpt(json, 0, kPreviewLength)));
}

/// Counts scalars, brackets and member names against `budget`, and gives the path at which it ran out.
std::optional<std::string> SpendTokens(const Json& value, int& budget) {
    // A container costs 2, for its opening and closing bracket. `{"Root":{"Name":"a"}}` spends 2 +
    // 1 + 2 + 1 + 1 = 7.
    budget -= value.IsArray() || value.IsObject() ? 2 : 1;
    // The value that overdraws the budget returns an empty path, and each caller on the way back
    // puts its own step in front, which builds up a path such as `.Root.Children[3].Name`.
    if (budget < 0) return "";
    for (const auto& [name, member] : value.Members()) {
        --budget;
        if (const auto path = SpendTokens(member, budget)) return '.' + name + *path;
    }
    for (size_t i = 0; i < value.Items().size(); ++i) {
        if (const auto path = SpendTokens(value.Items()[i], budget)) return fmt::format("[{}]{}", i, *path);
    }
    return std::nullopt;
}

void EnsureWithinTokenLimit(const Json& document) {
    int budget = MaxJsonTokenReads;
    if (const auto path = SpendTokens(document, budget)) {
        throw StringStoreLoadException(fmt::format("USER_GAMES JSON exceeded token read limit {} near path '{}'.",
                                                   MaxJsonTokenReads, path->substr(1)));
    }
}

void RequireType(bool hasExpectedType, std::string_view member) {
    if (!hasExpectedType) {
        throw StringStoreLoadException(fmt::format("USER_GAMES JSON member '{}' has the wrong type.", member));
    }
}

template <typename T>
T Required(std::optional<T> value, std::string_view member) {
    RequireType(value.has_value(), member);
    return std::move(*value);
}

bool IsNamed(std::string_view name, std::string_view wanted) {
    return name.size() == wanted.size() && (name == wanted || EqualsIgnoreCase(name, wanted));
}

// Fills a node that already exists, so an absent or null member leaves the node's default in
// place, and unknown names are passed over. A known member of the wrong type refuses the whole
// text.
void ReadNode(const Json& object, std::string_view objectName, StringStoreNode& node) {
    RequireType(object.IsObject(), objectName);
    for (const auto& [name, value] : object.Members()) {
        if (value.IsNull()) continue;
        if (IsNamed(name, "Name")) {
            node.Name = Required(value.AsString(), name);
        } else if (IsNamed(name, "IsFolder")) {
            node.IsFolder = Required(value.AsBool(), name);
        } else if (IsNamed(name, "Content")) {
            node.Content = Required(value.AsString(), name);
        } else if (IsNamed(name, "Id")) {
            node.Id = Required(value.AsString(), name);
        } else if (IsNamed(name, "ChangedAt")) {
            node.ChangedAt = Required(value.AsInt64(), name);
        } else if (IsNamed(name, "Children")) {
            RequireType(value.IsArray(), name);
            for (const Json& child : value.Items()) {
                // A null entry adds no node. Any other entry starts as a nameless file, and its
                // members then overwrite that.
                if (!child.IsNull()) ReadNode(child, name, node.AddChild("", false));
            }
        }
    }
}

StringStore ReadStore(std::string_view json) {
    // Has to stay first: it bounds the nesting before `SpendTokens` and `ReadNode` recurse over
    // the parsed document.
    EnsureSoundStructure(json);
    const Json document = Json::Parse(json);
    EnsureWithinTokenLimit(document);

    StringStore store;
    // Members other than "Root" are ignored, and without a "Root" the store keeps its default one.
    for (const auto& [name, value] : document.Members()) {
        if (IsNamed(name, "Root") && !value.IsNull()) ReadNode(value, name, store.Root);
    }
    StringStoreValidator::EnsureLoadableOrThrow(store);
    return store;
}

}  // namespace

std::string ToJson(const StringStore& store) {
    std::string json = R"({"Root":)";
    WriteNode(store.Root, json);
    json += '}';
    return json;
}

bool TryPopulateFromJson(std::string_view json, StringStore& store, std::string& error) {
    error.clear();
    if (IsBlank(json)) return true;
    try {
        store = ReadStore(json);
        return true;
    } catch (const std::runtime_error& refusal) {
        // Exceptions of other kinds, such as `std::bad_alloc`, pass through to the caller.
        error = refusal.what();
        return false;
    }
}

}  // namespace vintaro::StringStoreJson
