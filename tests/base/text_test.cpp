/*
 * Fixes the edge cases of the text, number, byte and time helpers with small tables of input and
 * expected result. Parsers and decoders report bad input by an empty result, which the loops over
 * malformed strings check.
 */
#include "base/text.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "base/bytes.h"
#include "base/clock.h"
#include "base/numeric.h"

namespace vintaro::test {
namespace {

TEST(Text, FollowsUnicode) {
    EXPECT_EQ(Trim("\u00A0\t ж b\u2003\n"), "ж b");
    // The byte A0 is the second half of a no-break space in UTF-8 and must not be trimmed without
    // its first half.
    EXPECT_EQ(Trim(" \xA0"), "\xA0") << "half a character is no white space";
    EXPECT_TRUE(EqualsIgnoreCase("Ёлка É", "ёЛКА é"));
    EXPECT_LT(CompareIgnoreCase("apple", "Banana"), 0);
    EXPECT_LT(CompareIgnoreCase("ab", "ABC"), 0);
    EXPECT_EQ(Utf16Length("aж😀"), 4);
    // The emoji takes two UTF-16 units, so the whole text has four. A limit of three would split
    // the pair, and the emoji is dropped whole.
    EXPECT_EQ(TruncateUtf16("aж😀", 3), "aж");
    // These bytes encode the surrogate U+D800, which UTF-8 does not allow.
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
    EXPECT_TRUE(IsValidUtf8("\uFFFD"));
}

TEST(Text, ParsesOnlyWholeWellFormedNumbers) {
    EXPECT_EQ(ParseInt(" +42 "), 42);
    EXPECT_EQ(ParseInt("-2147483648"), INT_MIN);
    // The last text is one more than INT_MAX: it is refused, not clamped.
    for (const char* text : {"", "+", "+-1", "4 2", "1.0", "2147483648"}) EXPECT_FALSE(ParseInt(text)) << text;
    EXPECT_EQ(ParseDouble("1.5e2"), 150);
    EXPECT_FALSE(ParseDouble("nan"));
}

TEST(Numeric, RoundsHalvesToEvenAndSaturates) {
    // 1.5 and 2.5 both become 2, the even neighbour. A value beyond the range stops at its end,
    // and NaN gives 0.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {1e30, INT_MAX}, {NAN, 0}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt(value), rounded) << value;
}

TEST(Bytes, MatchTheStandardsExamples) {
    EXPECT_EQ(ToHex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(EncodeBase64("foob"), "Zm9vYg==");
    EXPECT_EQ(DecodeBase64("Zm9v\nYg=="), "foob");
    // In turn: missing padding, padding inside, too much padding, and a character outside the
    // alphabet.
    for (const char* text : {"Zm9vYg", "Zm=v", "Z===", "Zm9*"}) EXPECT_FALSE(DecodeBase64(text)) << text;
    EXPECT_EQ(EscapeUriComponent("a b/ж~"), "a%20b%2F%D0%B6~");
    // Incomplete or invalid escapes stay as they are, a plus is not read as a space, and hex
    // digits may be of either case.
    EXPECT_EQ(UnescapeUriComponent("%zz+%D0%b6%2"), "%zz+ж%2");
}

TEST(Bytes, GunzipStopsAtItsLimitAndAtDamage) {
    const std::string zeros(100'000, '\0');
    const std::string packed = Gzip(zeros);
    EXPECT_EQ(Gunzip(packed, zeros.size()), zeros);
    // A limit one byte short refuses the data instead of returning a truncated part.
    EXPECT_FALSE(Gunzip(packed, zeros.size() - 1));
    // The cut takes a byte of the gzip trailer only, so the content alone would still be complete.
    EXPECT_FALSE(Gunzip(packed.substr(0, packed.size() - 1), zeros.size()));
}

TEST(IsoTime, ReadsZonesAndRefusesImpossibleDates) {
    // The second case crosses midnight: 01:00 at +02:30 is 22:30 UTC of the day before, here a
    // leap day.
    const std::pair<const char*, const char*> cases[] = {
        {"2028-02-29T23:30:05.123456Z", "2028-02-29T23:30:05Z"},
        {"2028-03-01 01:00+02:30", "2028-02-29T22:30:00Z"},
        {"1969-12-31T20:00:00-0300", "1969-12-31T23:00:00Z"},
        {"2028-03-01", "2028-03-01T00:00:00Z"},
    };
    for (const auto& [text, utc] : cases) EXPECT_EQ(FormatIsoUtc(ParseIsoTime(text).value().Utc()), utc);
    // The result is in milliseconds and keeps the fraction, which FormatIsoUtc leaves out in the
    // cases above.
    EXPECT_EQ(ParseIsoTime("1970-01-01T00:00:01.5Z")->Utc(), 1500);
    // A time without a zone is accepted but leaves the offset empty.
    EXPECT_FALSE(ParseIsoTime("2028-03-01T10:00:00")->offset);
    for (const char* text : {"", "2027-02-29", "2028-00-10", "2028-03-01T24:00", "2028-03-01T10:00Zx"}) {
        EXPECT_FALSE(ParseIsoTime(text)) << text;
    }
}

}  // namespace
}  // namespace vintaro::test
