/*
 * Treats text as UTF-8 and walks it by code point. NextCodePoint reads and moves an offset on,
 * with a replacement character for each malformed byte, and AppendUtf8 writes. Functions that
 * rebuild text from code points therefore repair it, while those that cut slices keep the bytes as
 * they were. Lengths for truncation count UTF-16 units, and case is mapped one code point to one.
 */
#include "base/text.h"

#include <array>
#include <charconv>
#include <cmath>

#include <utf8proc.h>

namespace vintaro {
namespace {

/// The length in bytes of the character at `offset`, or a negative number when it is malformed.
utf8proc_ssize_t DecodeAt(std::string_view text, size_t offset, utf8proc_int32_t& codePoint) {
    // The remaining size is passed along because a view need not end in a zero byte.
    return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + offset),
                            static_cast<utf8proc_ssize_t>(text.size() - offset), &codePoint);
}

size_t Utf16Units(char32_t c) {
    // Code points above U+FFFF take a surrogate pair in UTF-16, so U+1F600 counts as 2.
    return c > 0xFFFF ? 2 : 1;
}

utf8proc_category_t CategoryOf(char32_t c) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(c));
}

char32_t UpperCaseOf(char32_t c) {
    // The library would give the capital sharp s, which ordinary German text does not use.
    if (c == U'ß') return c;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

char32_t LowerCaseOf(char32_t c) {
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

std::string MapCharacters(std::string_view text, char32_t (*map)(char32_t)) {
    std::string mapped;
    // Only a first estimate: a malformed byte grows from one byte to the three of the replacement
    // character.
    mapped.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) AppendUtf8(mapped, map(NextCodePoint(text, offset)));
    return mapped;
}

std::string_view WithoutLeadingSpace(std::string_view text) {
    size_t start = 0;
    // `start` follows `next` only after a character has proved to be white space, so the first
    // other character is kept: for "  a" it stops at 2.
    for (size_t next = 0; next < text.size() && IsWhiteSpace(NextCodePoint(text, next));) start = next;
    return text.substr(start);
}

std::string_view WithoutTrailingSpace(std::string_view text) {
    while (!text.empty()) {
        // Steps back over continuation bytes (binary 10xxxxxx) to the byte where the last
        // character begins.
        size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0U) == 0x80U) --start;
        size_t end = start;
        // A character that ends before the text does is followed by stray bytes. These are no
        // white space, so trimming stops there.
        if (!IsWhiteSpace(NextCodePoint(text, end)) || end != text.size()) break;
        text = text.substr(0, start);
    }
    return text;
}

// The whole trimmed text must be a number in range: "12a", an empty text and an overflowing value
// all give nullopt.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = WithoutTrailingSpace(WithoutLeadingSpace(text));
    // std::from_chars takes a minus but no plus. "+5" becomes "5", while "+-5" keeps its plus and
    // is refused, as it would otherwise pass as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// `offset` must lie inside the text. It moves by at least one byte, even on malformed input, so
// the loops built on this end.
char32_t NextCodePoint(std::string_view text, size_t& offset) {
    if (const auto byte = static_cast<unsigned char>(text[offset]); byte < 0x80) {
        ++offset;
        return byte;
    }
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t length = DecodeAt(text, offset, codePoint);
    offset += length > 0 ? length : 1;
    return length > 0 ? static_cast<char32_t>(codePoint) : kReplacementCharacter;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    auto value = static_cast<utf8proc_int32_t>(codePoint);
    // Surrogates and values above U+10FFFF have no valid UTF-8 form, and the encoder below does
    // not reject them itself.
    if (!utf8proc_codepoint_valid(value)) value = kReplacementCharacter;
    std::array<utf8proc_uint8_t, 4> bytes{};
    text.append(reinterpret_cast<const char*>(bytes.data()), utf8proc_encode_char(value, bytes.data()));
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    for (size_t offset = 0; offset < text.size();) decoded += NextCodePoint(text, offset);
    return decoded;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string encoded;
    for (const char32_t c : text) AppendUtf8(encoded, c);
    return encoded;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        // A replacement character that really stands in the text is three bytes long.
        if (NextCodePoint(text, offset) == kReplacementCharacter && offset - start == 1) return false;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    // The mapping changes nothing; the repair comes from decoding and encoding again.
    return MapCharacters(text, [](char32_t c) { return c; });
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();) units += Utf16Units(NextCodePoint(text, offset));
    return units;
}

std::string TruncateUtf16(std::string_view text, size_t maxUnits) {
    size_t end = 0;
    size_t units = 0;
    // `end` takes over `next` only when the character fitted, so no character is split: "a" and
    // U+1F600 cut to 2 units leave "a", since both need 3.
    for (size_t next = 0; next < text.size(); end = next) {
        units += Utf16Units(NextCodePoint(text, next));
        if (units > maxUnits) break;
    }
    return std::string(text.substr(0, end));
}

bool IsWhiteSpace(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    const utf8proc_category_t category = CategoryOf(c);
    // The library numbers the space, line and paragraph separator categories consecutively. U+0085
    // (next line) is in the control category and needs its own test.
    return c == 0x85 || (category >= UTF8PROC_CATEGORY_ZS && category <= UTF8PROC_CATEGORY_ZP);
}

bool IsLetter(char32_t c) {
    const utf8proc_category_t category = CategoryOf(c);
    // Spans the five consecutive letter categories: upper, lower, title case, modifier and other.
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool IsLetterOrDigit(char32_t c) {
    // Decimal digits of every script count, not just 0 to 9.
    return IsLetter(c) || CategoryOf(c) == UTF8PROC_CATEGORY_ND;
}

bool IsControl(char32_t c) {
    return CategoryOf(c) == UTF8PROC_CATEGORY_CC;
}

std::optional<int> HexDigitValue(char32_t c) {
    if (IsAsciiDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

bool IsBlank(std::string_view text) {
    return WithoutLeadingSpace(text).empty();
}

std::string Trim(std::string_view text) {
    return std::string(WithoutTrailingSpace(WithoutLeadingSpace(text)));
}

std::string TrimStart(std::string_view text) {
    return std::string(WithoutLeadingSpace(text));
}

std::string TrimEnd(std::string_view text) {
    return std::string(WithoutTrailingSpace(text));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    // Compares single bytes, so `characters` should be ASCII; part of a longer character could
    // otherwise be cut off.
    const size_t last = text.find_last_not_of(characters);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string ToLower(std::string_view text) {
    return MapCharacters(text, LowerCaseOf);
}

std::string ToUpper(std::string_view text) {
    return MapCharacters(text, UpperCaseOf);
}

// Negative, zero or positive, by the first pair of code points that differ in upper case. Code
// points are small enough for their difference to fit an int.
int CompareIgnoreCase(std::string_view a, std::string_view b) {
    size_t inA = 0;
    size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        const char32_t left = NextCodePoint(a, inA);
        const char32_t right = NextCodePoint(b, inB);
        if (left == right) continue;
        const int difference = static_cast<int>(UpperCaseOf(left)) - static_cast<int>(UpperCaseOf(right));
        if (difference != 0) return difference;
    }
    // When one text is the beginning of the other, the shorter sorts first: "ab" against "ABC"
    // gives 0 - 1 = -1.
    return static_cast<int>(inA < a.size()) - static_cast<int>(inB < b.size());
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) == 0;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    // Cuts by UTF-16 units rather than bytes, because the two cases of a letter can differ in
    // UTF-8 length. A text shorter than the prefix stays shorter and so compares unequal.
    return EqualsIgnoreCase(TruncateUtf16(text, Utf16Length(prefix)), prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    // Comparing bytes is enough here: ToUpper returns valid UTF-8, in which a match cannot begin
    // inside a character.
    return ToUpper(text).ends_with(ToUpper(suffix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Contains(ToUpper(text), ToUpper(part));
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Each byte of `separators` separates on its own. With Keep, "a,,b" split at "," gives "a", "" and
// "b", and an empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, std::string_view separators, EmptyPieces empty) {
    std::vector<std::string> pieces;
    while (true) {
        const size_t end = text.find_first_of(separators);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty() || empty == EmptyPieces::Keep) pieces.emplace_back(piece);
        // Must come before the removal below: npos + 1 wraps to 0, so nothing would be removed and
        // the loop would not end.
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += separator;
        joined += pieces[i];
    }
    return joined;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at 0 again and again without shortening the text.
    if (from.empty()) return std::string(text);
    std::string replaced;
    for (size_t found = text.find(from); found != std::string_view::npos; found = text.find(from)) {
        replaced.append(text.substr(0, found)).append(to);
        // The search goes on behind the match and does not see inserted text: "aaa" with "aa"
        // replaced by "b" gives "ba".
        text.remove_prefix(found + from.size());
    }
    return replaced.append(text);
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    const std::optional<double> value = ParseNumber<double>(text);
    // std::from_chars also accepts "inf" and "nan", which are refused here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

}  // namespace vintaro
