/*
 * Tests the arithmetic and the text forms of the numbers a cell can hold. A set code decides which
 * values exist and how they combine, a notation code decides how infinite sets are written, and a
 * NumberSystem joins the two to filter typing. The last test applies both limits to the ranges
 * from the board settings.
 */
#include <climits>
#include <set>
#include <stdexcept>

#include <gmock/gmock.h>

#include "base/random.h"
#include "board/numbers/allowed_numbers.h"
#include "board/numbers/finite_cell_input_policy.h"
#include "board/rules/board_settings.h"

namespace vintaro {
namespace {

using std::nullopt;
using testing::ElementsAre;

NumberSetSpec SetOf(std::string_view code) {
    return NumberSet::TryParse(code).value();
}

NumberSystem NumbersOf(std::string_view set, std::string_view representation = "10") {
    return NumberSystem::FromCodes(GameLogicKind::Hex, set, representation);
}

TEST(NumberRepresentation, ReadsBackWhatItWritesUpToTheEndsOfItsRange) {
    for (const std::string_view code : NumberRepresentation::AllCodes) {
        const NumberRepresentation::Spec& spec = NumberRepresentation::Get(code);
        for (const int value : {spec.MinValue, -1, 0, 1, 17, spec.MaxValue}) {
            EXPECT_EQ(spec.TryParse(spec.Format(value)), value) << code;
        }
        EXPECT_THROW(spec.Format(spec.MaxValue + 1), std::out_of_range) << code;
    }
    // 16C2 writes -128 as 256 - 128 = 0x80, and 8C3S writes -1 as 255, which is 377 in octal.
    // Plain base 16 uses a minus sign instead.
    EXPECT_EQ(NumberRepresentation::Get(" 16c2 ").Format(-128), "80");
    EXPECT_EQ(NumberRepresentation::Get("8C3S").Format(-1), "377");
    EXPECT_EQ(NumberRepresentation::Get("16").Format(-255), "-ff");
    EXPECT_THROW(NumberRepresentation::Get("16C3"), std::invalid_argument);
}

TEST(NumberRepresentation, ParsesOnlyWhatCanBeTyped) {
    // Complement codes take short input as if padded with zeros, so F is 15, while FF is 255 - 256
    // = -1. Fitting the length is not enough: 400 in octal is 256, which needs a ninth bit, and
    // 200000 in base 4 is 2048, past the end of that notation.
    const struct {
        const char* code;
        const char* text;
        std::optional<int> value;
    } cases[]{
        {"10", "0005", 5},        {"10", "-0", nullopt},      {"10", "+5", nullopt},    {"10", "-", nullopt},
        {"10", "", nullopt},      {"16", "-100000", nullopt}, {"4", "200000", nullopt}, {"2", "12", nullopt},
        {"16C2", "F", 15},        {"16C2", "FF", -1},         {"16C2", "-1", nullopt},  {"16C2", "1ff", nullopt},
        {"8C3S", "400", nullopt}, {"2C6", "100000", -32},
    };
    for (const auto& [code, text, value] : cases) {
        EXPECT_EQ(NumberRepresentation::Get(code).TryParse(text), value) << code << " " << text;
    }
}

TEST(NumberRepresentation, OffersTheCodesThatHoldAllValues) {
    const int values[]{200};
    EXPECT_THAT(NumberRepresentation::GetCodesCompatibleWith(values, "", false),
                ElementsAre("10", "4", "8", "8C4", "16", "16C4"));
    // The current code 2C6 stays on offer although it ends at 31 and cannot hold 200. The flag
    // drops the other complement codes.
    EXPECT_THAT(NumberRepresentation::GetCodesCompatibleWith(values, "2c6", true),
                ElementsAre("10", "2C6", "4", "8", "16"));
}

TEST(NumberSystem, FiltersTyping) {
    // Signed input has room for six characters including the minus, so older digits fall out at
    // the front; fixed-width input ignores what comes after it is full. A second minus cancels the
    // first. Z2+Z3 drops the 3 but keeps "20", though 2 is too large for its first place, so shown
    // text need not be an element yet.
    const struct {
        const char *set, *representation, *typed, *shown, *committed;
    } cases[]{
        {"Z", "10", "0012", "12", "12"},
        {"Z", "10", "1234567", "234567", "234567"},
        {"Z", "10", "123456-", "-23456", "-23456"},
        {"Z", "10", "-12-", "12", "12"},
        {"Z", "10", "-00", "-", ""},
        {"N", "10", "-12", "12", "12"},
        {"Z", "2", "1021", "101", "101"},
        {"Z", "16C4", "-Ab", "ab", "00ab"},
        {"Z", "8C3S", "7771", "777", "777"},
        {"P3", "10", "24031", "231", "231"},
        {"Z12", "16C2", "cB1", "b", "b"},
        {"Z2+Z3", "10", "3201", "20", "20"},
    };
    for (const auto& [set, representation, typed, shown, committed] : cases) {
        EXPECT_EQ(NumbersOf(set, representation).SanitizeTyping(typed), shown) << typed;
        EXPECT_EQ(NumbersOf(set, representation).CommitTyping(typed), committed) << typed;
    }
}

TEST(FiniteCellInputPolicy, TellsHalfTypedFromWrongElements) {
    const NumberSetSpec p3 = SetOf("P3");
    EXPECT_TRUE(FiniteCellInputPolicy::ShouldCancelIncompleteLeave(p3, "23"));
    EXPECT_FALSE(FiniteCellInputPolicy::ShouldCancelIncompleteLeave(p3, ""));
    // 221 has the full length and is therefore confirmed without a further key, yet it repeats a 2
    // and so is marked as an error. The incomplete 23 is held back instead.
    EXPECT_TRUE(FiniteCellInputPolicy::ShouldAutoConfirmAfterTyping(p3, "221"));
    EXPECT_TRUE(FiniteCellInputPolicy::ShouldMarkErrorOnCommit(p3, "221"));
    EXPECT_FALSE(FiniteCellInputPolicy::ShouldMarkErrorOnCommit(p3, "231"));
    EXPECT_FALSE(FiniteCellInputPolicy::ShouldAutoConfirmAfterTyping(SetOf("Z"), ""));
}

TEST(NumberSet, ParsesCodesIntoTheirCanonicalForm) {
    for (const auto& [code, canonical] :
         {std::pair{" z_16 ", "Z16"}, {"n+0", "N+0"}, {"p4", "P4"}, {"z3+Z_2+z12", "Z3+Z2+Z12"}}) {
        EXPECT_EQ(AllowedNumbers::TryGet(code), canonical);
    }
    // "Z2 + Z3" is refused here although FormatDisplayName produces it, so a display name cannot
    // be used as a code.
    for (const char* code :
         {"", "Z17", "Z1", "Z02", "Z_", "P6", "P_3", "P", "Z2 + Z3", "Z2+", "Z2+Z2+Z2+Z2", "Z2+P3"}) {
        EXPECT_EQ(AllowedNumbers::TryGet(code), nullopt) << code;
    }
    EXPECT_EQ(NumberSet::SanitizeCodeForLogic("p4", GameLogicKind::Ring), "Z");
    EXPECT_EQ(NumberSet::SanitizeCodeForLogic("p4", GameLogicKind::Tet), "P4");
    EXPECT_EQ(AllowedNumbers::FormatDisplayName("z2+z3"), "Z2 + Z3");
    EXPECT_THAT(AllowedNumbers::FormatDisplayName("Z16"), testing::HasSubstr("16"));
}

TEST(NumberSet, ArithmeticGivesNoValueWhereThereIsNone) {
    constexpr auto add = &NumberSetSpec::Add;
    constexpr auto subtract = &NumberSetSpec::RightSubtract;
    constexpr auto multiply = &NumberSetSpec::Multiply;
    constexpr auto divide = &NumberSetSpec::UniqueQuotient;
    // Division gives a value only if exactly one exists. In Z7, 3 / 2 is 5 because 2 * 5 = 10
    // leaves 3; in Z6, 4 / 2 could be 2 or 5. Elements are packed by their digits, so 12 in Z2+Z3
    // means 1 and 2, while sets with Z12 use hexadecimal: 0xB1 + 0x21 gives 13 % 12 = 1 and 2 % 2
    // = 0, hence 0x10.
    const struct {
        const char* set;
        decltype(add) operation;
        int a, b;
        std::optional<int> result;
    } cases[]{
        {"Z", add, INT_MAX, 1, nullopt},
        {"Z", multiply, 65536, 65536, nullopt},
        {"Z", divide, INT_MIN, -1, nullopt},
        {"Z", divide, 6, -2, -3},
        {"Z", divide, 7, 2, nullopt},
        {"Z", divide, 0, 0, nullopt},
        {"N", subtract, 5, 5, nullopt},
        {"N", add, 5, 0, 5},
        {"N", divide, 0, 5, nullopt},
        {"N+0", divide, 0, 5, 0},
        {"Z5", subtract, 1, 3, 3},
        {"Z5", add, 5, 0, nullopt},
        {"Z7", divide, 3, 2, 5},
        {"Z6", divide, 4, 2, nullopt},
        {"Z2+Z3", add, 12, 1, 10},
        {"Z2+Z3", add, 13, 0, nullopt},
        {"Z2+Z3", add, 112, 0, nullopt},
        {"Z2+Z3", multiply, 12, 12, 11},
        {"Z2+Z3", divide, 2, 2, nullopt},
        {"Z12+Z2", add, 0xB1, 0x21, 0x10},
        {"P3", add, 231, 213, 321},
        {"P3", add, 221, 123, nullopt},
        {"P3", multiply, 123, 123, nullopt},
    };
    for (const auto& [set, operation, a, b, result] : cases) {
        EXPECT_EQ((SetOf(set).*operation)(a, b), result) << set << " " << a << " " << b;
    }
}

TEST(NumberSet, FiniteSetsAreGroupsWhoseElementsSurviveTheirText) {
    Random random(1);
    for (const auto& [code, order] :
         {std::pair{"Z2", 2U}, {"Z16", 16U}, {"P4", 24U}, {"Z2+Z3", 6U}, {"Z2+Z12+Z2", 48U}}) {
        const NumberSetSpec set = SetOf(code);
        std::set<int> drawn;
        // The permutations in P4 do not commute, which is why subtraction from the right and from
        // the left are checked apart. The fixed seed makes it repeatable that 500 draws meet each
        // element.
        for (int draw = 0; draw < 500; ++draw) {
            const int a = set.SampleRandom(random);
            const int b = set.SampleRandom(random);
            drawn.insert(a);
            ASSERT_EQ(set.TryParse(set.Format(a)), a) << code;
            ASSERT_EQ(set.Add(a, set.Neg(a).value()), set.IdentityElement()) << code;
            ASSERT_EQ(set.RightSubtract(set.Add(a, b).value(), b), a) << code;
            ASSERT_EQ(set.LeftSubtract(set.Add(a, b).value(), a), b) << code;
        }
        EXPECT_EQ(drawn.size(), order) << code;
    }
    EXPECT_EQ(SetOf("Z12+Z2").Format(0xB1), "b1");
    EXPECT_EQ(SetOf("Z2+Z3").Format(2), "02");
}

TEST(BoardSettings, RangesShrinkToWhatTheNumbersAllow) {
    BoardSettings settings;
    EXPECT_EQ(settings.EffectiveMinSourceValue(NumbersOf("N")), 1);
    EXPECT_EQ(settings.EffectiveMaxTargetValue(NumbersOf("Z", "2C6")), 31);
    EXPECT_FALSE(settings.IsAllowedGeneratedTargetValue(NumbersOf("Z"), 101));
    EXPECT_TRUE(settings.IsAllowedGeneratedTargetValue(NumbersOf("P3"), 231));

    // In base 2 the lower end is a minus and five digits, -31. A maximum source of 0 is raised to
    // 1, and a maximum target below the minimum of 200 is raised to that minimum.
    settings = {.MinSourceValue = -500, .MaxSourceValue = 0, .MinTargetValue = 200};
    EXPECT_EQ(settings.EffectiveMinSourceValue(NumbersOf("Z", "2")), -31);
    EXPECT_EQ(settings.EffectiveMaxSourceValue(NumbersOf("Z")), 1);
    EXPECT_EQ(settings.EffectiveMaxTargetValue(NumbersOf("Z")), 200);
}

}  // namespace
}  // namespace vintaro
