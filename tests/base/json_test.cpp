/*
 * Pins down the JSON reader and writer: the exact text of a round trip, the later of two equal
 * keys, lenient reading of values by type, and strict refusal of malformed or oversized input.
 */
#include "base/json.h"

#include <gtest/gtest.h>

namespace vintaro::test {
namespace {

TEST(Json, KeepsMemberOrderAndWideIntegers) {
    // The number is 2^53 + 1, which a double cannot hold; a detour through one would give ...992.
    const std::string text = R"({"z":9007199254740993,"a":[true,null,-1.5,{}],"m":"é\n\"\\\u0001"})";
    EXPECT_EQ(Json::Parse(text).Dump(), text);
    // A float is written in its own shortest form, not as the longer digits of the double it
    // widens to.
    EXPECT_EQ(Json::Array({0.1F, "\xFF", std::optional<int>()}).Dump(), "[0.1,\"\uFFFD\",null]");
}

TEST(Json, TheLaterOfTwoMembersHoldsInSmallAndLargeObjects) {
    for (const size_t count : {2, 40}) {
        std::string text = "{";
        for (size_t i = 0; i < count; ++i) text += Json::Quote(std::to_string(i)) + ":0,";
        // For a count of 2 the text is {"0":0,"1":0,"1":[7]}: the second "1" replaces the value
        // but keeps the first one's position.
        const Json object = Json::Parse(text + R"("1":[7]})");
        EXPECT_EQ(object.Members().size(), count);
        EXPECT_EQ(object.Members()[1].second.Dump(), "[7]");
    }
}

TEST(Json, ReadingTheWrongTypeOrRangeGivesNothing) {
    const Json value = Json::Parse(R"({"whole":3.0,"half":2.5,"wide":3000000000,"huge":1e30,"text":"4"})");
    EXPECT_EQ(value["whole"].AsInt(), 3);
    EXPECT_EQ(value["wide"].AsInt64(), 3'000'000'000);
    // 3000000000 fits 64 bits but not an int, and the string "4" is not converted.
    for (const char* name : {"half", "wide", "huge", "text", "absent"}) EXPECT_FALSE(value[name].AsInt()) << name;
    EXPECT_TRUE(value["text"]["deeper"].Items().empty());
}

TEST(Json, RefusesMalformedAndExcessiveText) {
    for (const char* text : {"", "{", "[1,]", "{} x", "<html>", "\"\xFF\""}) EXPECT_FALSE(Json::TryParse(text)) << text;
    EXPECT_FALSE(Json::TryParse(std::string(100'000, '[') + std::string(100'000, ']')));
    // The limits are met exactly: two nested arrays, three values counting both arrays, five
    // bytes. Each line below lowers one of them by one.
    EXPECT_TRUE(Json::TryParse("[[1]]", {.maxDepth = 2, .maxValues = 3, .maxBytes = 5}));
    EXPECT_FALSE(Json::TryParse("[[1]]", {.maxDepth = 1}));
    EXPECT_FALSE(Json::TryParse("[[1]]", {.maxValues = 2}));
    EXPECT_FALSE(Json::TryParse("[[1]]", {.maxBytes = 4}));

    EXPECT_FALSE(MyJsonUtil::FromJson("[]"));
    EXPECT_FALSE(MyJsonUtil::Json2Lst("{}"));
    EXPECT_THROW(MyJsonUtil::Json2Dict("{"), JsonError);
}

}  // namespace
}  // namespace vintaro::test
