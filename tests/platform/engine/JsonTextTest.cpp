// Reading JSON from outside: the depth limit on the text, short parser messages, bounded excerpts.
#include <gtest/gtest.h>

#include "platform/engine/JsonText.h"

using namespace engine;

namespace {

// Feeds the JSON reader texts that are too deep, malformed or very long, and checks that it
// refuses them with short one-line messages and that excerpts stay bounded. The helper wraps a
// text in the given number of arrays, so depth 2 around 1 gives [[1]], and the test can land
// exactly on the limit or one past it.
std::string Nested(size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonTextTest, DepthLimitCountsArraysAndObjectsOutsideStrings) {
    std::string error;
    EXPECT_TRUE(ParseJsonText(Nested(MAX_JSON_DEPTH), error)) << error;
    EXPECT_FALSE(ParseJsonText(Nested(MAX_JSON_DEPTH + 1), error));
    EXPECT_NE(error.find("nested deeper than 100"), std::string::npos) << error;
    EXPECT_NE(error.find("line 1, column 101"), std::string::npos) << error;

    // Brackets in strings, also after an escaped quote, are text.
    const std::string text = Nested(MAX_JSON_DEPTH - 1, "\"[[[{{\\\"[[[\"");
    // There are 99 real arrays here. A scan that took the escaped quote for the end of the string
    // would count the three brackets after it and reach 102.
    EXPECT_TRUE(ParseJsonText(text, error)) << error;
    const std::string objects = "{\"a\":\n{\"b\":\n{\"c\": 1}}}";
    std::string where;
    EXPECT_FALSE(JsonDepthWithin(objects, 2, &where));
    // The third object is the first one past a limit of 2, and its brace opens the third line.
    EXPECT_EQ(where, "line 3, column 1");
}

TEST(JsonTextTest, ParserErrorsAreOneShortLine) {
    const struct {
        std::string text;
        const char* mention;
    } cases[] = {
        {"", "unexpected end of input"},
        {"[1,\n 1e400]", "1e400' at line 2"},
        {"{\"a\": tru}", "line 1"},
        {"[\"" + std::string(1'000'000, 'x') + "\u0001\"]", "invalid string"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJsonText(c.text, error));
        EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        EXPECT_LE(error.size(), JSON_ERROR_CHARS + 30);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(JsonTextTest, ExcerptsAreShortAndValidUtf8) {
    Json big = Json::array();
    for (int i = 0; i < 100000; ++i) big.push_back(i);
    const std::string bigExcerpt = JsonExcerpt(big);
    EXPECT_LE(bigExcerpt.size(), JSON_EXCERPT_CHARS + 3);
    EXPECT_EQ(bigExcerpt.rfind("[0, 1, 2", 0), 0u) << bigExcerpt;
    EXPECT_EQ(bigExcerpt.substr(bigExcerpt.size() - 3), "...");

    // A long text of two-byte characters is cut between characters, never inside one.
    std::string umlauts;
    for (int i = 0; i < 1000; ++i) umlauts += "\xC3\xA4";
    const std::string cut = JsonExcerpt(Json(umlauts));
    // Swaps the trailing dots for a closing quote and parses the result without exceptions; half a
    // character at the cut would be invalid UTF-8 and give a discarded value.
    EXPECT_FALSE(Json::parse("[" + cut.substr(0, cut.size() - 3) + "\"]", nullptr, false).is_discarded())
        << cut;

    // Inside the object two arrays are written out and the third is shortened, yet the sibling
    // after it still appears.
    EXPECT_EQ(JsonExcerpt(Json::parse(R"({"a": [[[[1]]]], "b": "x"})")), R"({"a": [[[...]]], "b": "x"})");
    EXPECT_EQ(JsonExcerpt(Json(3.5)), "3.5");
    EXPECT_EQ(ShortText("abcdef", 3), "abc...");
}

}  // namespace
