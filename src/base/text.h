// UTF-8 text. Trimming, letter tests and case follow Unicode; lengths count UTF-16 units; nothing depends on the
// locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vintaro {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes the character at `offset` (which must lie inside the text) and moves past it.
/// A malformed byte reads as the replacement character.
char32_t NextCodePoint(std::string_view text, size_t& offset);
void AppendUtf8(std::string& text, char32_t codePoint);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
bool IsValidUtf8(std::string_view text);
/// Malformed bytes become replacement characters.
std::string SanitizeUtf8(std::string_view text);

size_t Utf16Length(std::string_view text);
/// The longest start of `text` with at most `maxUnits` UTF-16 units; never cuts a character in two.
std::string TruncateUtf16(std::string_view text, size_t maxUnits);

bool IsWhiteSpace(char32_t c);
bool IsLetter(char32_t c);
bool IsLetterOrDigit(char32_t c);
bool IsControl(char32_t c);
constexpr bool IsAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
/// 0 to 15 for a hexadecimal digit of either case.
std::optional<int> HexDigitValue(char32_t c);

/// Empty or only white space.
bool IsBlank(std::string_view text);
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
/// Without any of the ASCII `characters` at the end.
std::string TrimEnd(std::string_view text, std::string_view characters);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
/// Negative, zero or positive, comparing the upper-case forms character by character.
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool Contains(std::string_view text, std::string_view part);

enum class EmptyPieces { Keep, Drop };
/// Cuts at each of the ASCII `separators`.
std::vector<std::string> Split(std::string_view text, std::string_view separators,
                               EmptyPieces empty = EmptyPieces::Keep);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Decimal numbers; white space around them and a leading sign are allowed. Nothing when malformed or out of range.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace vintaro
