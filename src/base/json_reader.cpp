// Json::Parse: a strict RFC 8259 reader.
//
// It is our own because the whole library stands as one string of several megabytes inside the preferences. This reader
// allocates a string once and copies it in runs; a general parser's growing token buffers doubled the time to load.
// fuzz/json_fuzzer.cpp holds it against such a parser.
#include <algorithm>
#include <charconv>
#include <map>

#include "base/json.h"
#include "base/text.h"

namespace vintaro {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kSurrogatesOfAKind = 0x400;
constexpr char32_t kFirstPairedCharacter = 0x10000;

bool IsSurrogate(char32_t unit, char32_t firstOfKind) {
    return unit >= firstOfKind && unit < firstOfKind + kSurrogatesOfAKind;
}

/// Whether the character stands for itself inside a string.
bool IsPlain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

template <typename Number, typename... Base>
std::optional<Number> NumberOf(std::string_view digits, Base... base) {
    Number value{};
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value, base...);
    return error == std::errc() && end == digits.end() ? std::optional(value) : std::nullopt;
}

/// Collects an object's members. Of two with one name the later holds, in the place of the earlier.
class MemberCollector {
public:
    MemberCollector() { members_.reserve(kUsualCount); }

    void Add(std::string name, Json value) {
        if (const size_t position = PositionOf(name); position < members_.size()) {
            members_[position].second = std::move(value);
        } else {
            members_.emplace_back(std::move(name), std::move(value));
        }
    }

    Json TakeObject() { return Json::Object(std::move(members_)); }

private:
    static constexpr size_t kUsualCount = 6;
    /// Beyond this many members an index finds repeated names, so that reading stays fast.
    static constexpr size_t kIndexedFrom = 16;

    size_t PositionOf(const std::string& name) {
        if (members_.size() < kIndexedFrom) {
            return std::ranges::find(members_, name, &Json::Member::first) - members_.begin();
        }
        for (size_t i = index_.size(); i < members_.size(); ++i) index_.emplace(members_[i].first, i);
        const auto found = index_.find(name);
        return found != index_.end() ? found->second : members_.size();
    }

    Json::MemberList members_;
    std::map<std::string, size_t> index_;
};

class Reader {
public:
    Reader(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {}

    Json ReadDocument() {
        Take(kByteOrderMark);
        Json value = ReadValue(0);
        SkipSpace();
        if (at_ != text_.size()) Fail();
        return value;
    }

private:
    /// `depth` counts the arrays and objects around the value.
    Json ReadValue(size_t depth) {
        if (++values_ > limits_.maxValues) throw JsonTooLarge("JSON has too many values");
        SkipSpace();
        const char first = Peek();
        if (first == '{' || first == '[') {
            if (depth >= limits_.maxDepth) throw JsonError("JSON is nested too deeply");
            ++at_;
            return first == '{' ? ReadMembers(depth + 1) : ReadItems(depth + 1);
        }
        if (Take('"')) return ReadString();
        if (Take("true")) return true;
        if (Take("false")) return false;
        if (Take("null")) return {};
        return ReadNumber();
    }

    Json ReadMembers(size_t depth) {
        if (TakeToken('}')) return Json::Object();
        MemberCollector members;
        do {
            ExpectToken('"');
            std::string name = ReadString();
            ExpectToken(':');
            members.Add(std::move(name), ReadValue(depth));
        } while (TakeToken(','));
        ExpectToken('}');
        return members.TakeObject();
    }

    Json ReadItems(size_t depth) {
        if (TakeToken(']')) return Json::Array();
        Json::ItemList items;
        do {
            items.push_back(ReadValue(depth));
        } while (TakeToken(','));
        ExpectToken(']');
        return Json::Array(std::move(items));
    }

    /// A whole number beyond 64 bits becomes a double; one that no double can hold is refused.
    Json ReadNumber() {
        const size_t start = at_;
        Take('-');
        if (!Take('0')) ExpectDigits();
        if (Take('.')) ExpectDigits();
        if (Take('e') || Take('E')) {
            if (!Take('+')) Take('-');
            ExpectDigits();
        }
        const std::string_view number = text_.substr(start, at_ - start);
        if (const auto integer = NumberOf<int64_t>(number)) return *integer;
        if (const auto real = NumberOf<double>(number)) return *real;
        Fail();
    }

    /// From behind the opening quote to behind the closing one.
    std::string ReadString() {
        std::string text;
        text.reserve(EscapedStringLength());
        while (true) {
            const size_t start = at_;
            while (IsPlain(Peek())) ++at_;
            text += text_.substr(start, at_ - start);
            if (Take('"')) return text;
            if (Take('\\')) {
                ReadEscape(text);
            } else {
                text += ReadMultiByteCharacter();
            }
        }
    }

    size_t EscapedStringLength() const {
        size_t end = at_;
        while (end < text_.size() && text_[end] != '"') end += text_[end] == '\\' ? 2 : 1;
        return end - at_;
    }

    void ReadEscape(std::string& text) {
        constexpr std::string_view kLetters = "bfnrt";
        constexpr std::string_view kMeanings = "\b\f\n\r\t";
        const char letter = Peek();
        if (Take('"') || Take('\\') || Take('/')) {
            text += letter;
        } else if (Take('u')) {
            AppendUtf8(text, ReadEscapedCodePoint());
        } else if (const size_t index = kLetters.find(letter); index != std::string_view::npos) {
            text += kMeanings[index];
            ++at_;
        } else {
            Fail();
        }
    }

    char32_t ReadEscapedCodePoint() {
        const char32_t first = ReadUtf16Unit();
        if (IsSurrogate(first, kFirstLowSurrogate)) Fail();
        if (!IsSurrogate(first, kFirstHighSurrogate)) return first;
        if (!Take("\\u")) Fail();
        const char32_t second = ReadUtf16Unit();
        if (!IsSurrogate(second, kFirstLowSurrogate)) Fail();
        return kFirstPairedCharacter + (first - kFirstHighSurrogate) * kSurrogatesOfAKind +
               (second - kFirstLowSurrogate);
    }

    char32_t ReadUtf16Unit() {
        constexpr size_t kDigits = 4;
        const std::string_view digits = text_.substr(at_, kDigits);
        const std::optional<uint16_t> unit = NumberOf<uint16_t>(digits, 16);
        if (!unit || digits.size() != kDigits) Fail();
        at_ += kDigits;
        return *unit;
    }

    /// Refuses the end of the text, a control character and malformed UTF-8, none of which is longer than a byte.
    std::string_view ReadMultiByteCharacter() {
        size_t end = at_;
        if (end < text_.size()) NextCodePoint(text_, end);
        if (end - at_ <= 1) Fail();
        const size_t start = std::exchange(at_, end);
        return text_.substr(start, end - start);
    }

    /// The end of the text reads as a zero byte, which is valid nowhere.
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    bool Take(char wanted) {
        if (Peek() != wanted) return false;
        ++at_;
        return true;
    }

    bool Take(std::string_view wanted) {
        if (!text_.substr(at_).starts_with(wanted)) return false;
        at_ += wanted.size();
        return true;
    }

    void SkipSpace() {
        while (Peek() == ' ' || Peek() == '\n' || Peek() == '\r' || Peek() == '\t') ++at_;
    }

    bool TakeToken(char wanted) {
        SkipSpace();
        return Take(wanted);
    }

    void ExpectToken(char wanted) {
        if (!TakeToken(wanted)) Fail();
    }

    void ExpectDigits() {
        const size_t start = at_;
        while (Peek() >= '0' && Peek() <= '9') ++at_;
        if (at_ == start) Fail();
    }

    // The message quotes nothing of the text, which may hold a token.
    [[noreturn]] void Fail() const { throw JsonError("Malformed JSON", at_); }

    std::string_view text_;
    JsonLimits limits_;
    size_t at_ = 0;
    size_t values_ = 0;
};

}  // namespace

Json Json::Parse(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) throw JsonTooLarge("JSON text is too long");
    return Reader(text, limits).ReadDocument();
}

std::optional<Json> Json::TryParse(std::string_view text, const JsonLimits& limits) {
    try {
        return Parse(text, limits);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

}  // namespace vintaro
