// The intercom readers' JSON: what it takes and refuses, the values it gives,
// and that it agrees with a strict general-purpose reader on every text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "intercom/ArcadiaJson.h"

using namespace rigmere;

namespace {

// The value written back as compact text, or "refused".
std::string readBack(std::string_view text) {
    // The document may view the caller's bytes, so `text` has to live until compact() has made its
    // own string. A JSON string "refused" comes back with its quotes on and cannot be mistaken for
    // a refusal.
    auto document = ArcadiaJson::parse(text);
    return document ? ArcadiaJson::compact(document->root(), false) : "refused";
}

// `depth` counts containers: nested(3, '[', ']') is [[[]]], and nested(2, '{', '}') is
// {"k":{"k":0}}. An object needs a value after its key, so the innermost one gets a 0 when `inner`
// is empty.
std::string nested(int depth, char open, char close, std::string_view inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
    text += inner.empty() ? std::string(open == '{' ? "0" : "") : std::string(inner);
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

}  // namespace

// Each sound text is compared in its rewritten form: escapes decoded to UTF-8, keys sorted by
// byte, numbers in their shortest spelling. One expected string thus checks both the reading and
// the writing.
TEST(ArcadiaJson, TakesAndRefusesAsAStrictReader) {
    struct Case {
        const char* what;
        // A std::string and not a C string, because two cases hold a NUL byte. They pass their
        // length (7 and 4), as the literal alone would be cut at the NUL.
        std::string text;
        std::string expected;
    };
    // Some results need working out. The pair D83D DE00 is 0x10000 + 0x3D * 0x400 + 0x200 =
    // U+1F600, the bytes F0 9F 98 80. Integers are exact from -2^63 to 2^64 - 1; one step past
    // either end they become doubles, so -9223372036854775809 rounds to ...808. A number too small
    // for a double becomes 0, while one too large is refused, even when written as plain digits.
    // Of the two "c" keys among the many, the later value 0 must survive the sorting.
    const std::vector<Case> cases{
        {"escapes decoded", R"({"a":"x\ny\u00e9\/\"\\\t"})", "{\"a\":\"x\\ny\xC3\xA9/\\\"\\\\\\t\"}"},
        {"surrogate pair joined", R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]"},
        {"escaped NUL kept", R"(["a\u0000b"])", R"(["a\u0000b"])"},
        {"lone high surrogate", R"(["\ud800"])", "refused"},
        {"high surrogate then a letter", R"(["\ud800\u0041"])", "refused"},
        {"lone low surrogate", R"(["\udc00"])", "refused"},
        {"unknown escape", R"(["\x41"])", "refused"},
        {"short \\u escape", R"(["\u12"])", "refused"},
        {"escape at the end", "[\"\\", "refused"},
        {"raw control character", "[\"a\tb\"]", "refused"},
        {"raw DEL", "[\"a\x7F\"]", "[\"a\x7F\"]"},
        {"UTF-8 of every length", "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]", "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]"},
        {"overlong two bytes", "[\"\xC0\x80\"]", "refused"},
        {"overlong three bytes", "[\"\xE0\x80\x80\"]", "refused"},
        {"encoded surrogate", "[\"\xED\xA0\x80\"]", "refused"},
        {"beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]", "refused"},
        {"lead byte F5", "[\"\xF5\x80\x80\x80\"]", "refused"},
        {"lone continuation byte", "[\"\x80\"]", "refused"},
        {"sequence cut by the quote", "[\"\xE2\x82\"]", "refused"},
        {"sequence cut by the end", "[\"\xE2\x82", "refused"},
        {"escape in a key", R"({"\u0061":1})", R"({"a":1})"},
        {"last of equal keys wins, in key order", R"({"b":1,"a":2,"b":3})", R"({"a":2,"b":3})"},
        {"many keys sorted", R"({"q":1,"p":2,"o":3,"n":4,"m":5,"l":6,"k":7,"j":8,"i":9,"h":10,"g":11,"f":12,"e":13,"d":14,"c":15,"b":16,"a":17,"c":0})",
         R"({"a":17,"b":16,"c":0,"d":14,"e":13,"f":12,"g":11,"h":10,"i":9,"j":8,"k":7,"l":6,"m":5,"n":4,"o":3,"p":2,"q":1})"},
        {"keys by byte", "{\"\xC3\xA9\":1,\"z\":2,\"Z\":3}", "{\"Z\":3,\"z\":2,\"\xC3\xA9\":1}"},
        {"numbers", "[0,-0,18446744073709551615,-9223372036854775808,1.5,-2.5e3,1E2,1e-400]",
         "[0,0,18446744073709551615,-9223372036854775808,1.5,-2500,100,0]"},
        {"past the integer range", "[18446744073709551616,-9223372036854775809]", "[18446744073709551616,-9223372036854775808]"},
        {"overflowing double", "[1e400]", "refused"},
        {"overflowing integer digits", "[" + std::string(400, '9') + "]", "refused"},
        {"leading zero", "[01]", "refused"},
        {"bare fraction", "[.5]", "refused"},
        {"dot without digits", "[1.]", "refused"},
        {"exponent without digits", "[1e+]", "refused"},
        {"plus sign", "[+1]", "refused"},
        {"lone minus", "[-]", "refused"},
        {"literals", " [true,false,null]\r\n", "[true,false,null]"},
        {"misspelt literal", "[tru]", "refused"},
        {"byte-order mark", "\xEF\xBB\xBF{}", "{}"},
        {"half a byte-order mark", "\xEF\xBB{}", "refused"},
        {"trailing comma", "[1,]", "refused"},
        {"missing colon", R"({"a" 1})", "refused"},
        {"number as key", R"({1:2})", "refused"},
        {"two values", "{} {}", "refused"},
        {"a NUL byte ends the text", std::string("[1] \0{\xFF", 7), "[1]"},
        {"a NUL byte inside the value", std::string("[1\0]", 4), "refused"},
        {"nothing", " ", "refused"},
        {"unclosed", R"({"a":[1,2)", "refused"},
        {"scalar at the top", "\"x\"", "\"x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readBack(c.text), c.expected);
    }
}

TEST(ArcadiaJson, NestingIsReadToItsLimitAndNoFurther) {
    using ArcadiaJson::maxDepth;
    // Only containers count towards the limit: the 0 inside the innermost object adds no level, so
    // both kinds are taken at exactly maxDepth and refused one deeper.
    for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'{', '}'}}) {
        SCOPED_TRACE(open);
        EXPECT_NE(readBack(nested(maxDepth, open, close)), "refused");
        EXPECT_EQ(readBack(nested(maxDepth + 1, open, close)), "refused");
    }
    // Brackets inside strings do not nest.
    std::string brackets(1000, '[');
    EXPECT_EQ(readBack("[\"" + brackets + "\"]"), "[\"" + brackets + "\"]");
}

TEST(ArcadiaJson, ValuesKeepTheirTypesAndStringsViewTheText) {
    // Kept in a named string because the document's strings may point into it, so it must outlive
    // the document.
    const std::string text = R"({"s":"plain","e":"a\nb","i":-3,"u":3,"r":2.5,"b":true,"n":null,"a":[1,{}],"o":{"x":1}})";
    auto document = ArcadiaJson::parseObject(text);
    ASSERT_TRUE(document);
    const auto& root = document->root();
    using Type = ArcadiaJson::Value::Type;
    // The sign picks between the two integer types: -3 is `integer`, 3 is `unsignedInteger`.
    const std::vector<std::pair<const char*, Type>> types{{"s", Type::string},  {"e", Type::string},
                                                          {"i", Type::integer}, {"u", Type::unsignedInteger},
                                                          {"r", Type::real},    {"b", Type::boolean},
                                                          {"n", Type::null},    {"a", Type::array},
                                                          {"o", Type::object}};
    for (const auto& [key, type] : types) {
        SCOPED_TRACE(key);
        // Asserted, not expected, because the next line dereferences the result.
        ASSERT_TRUE(root.find(key));
        EXPECT_EQ(root.find(key)->type(), type);
    }
    EXPECT_FALSE(root.find("missing"));
    // A string without escapes is a view into the text; one with escapes is not.
    std::string_view plain = root.find("s")->string();
    // The pointer lies inside the text's own bytes, which a copy's could not.
    EXPECT_TRUE(plain.data() >= text.data() && plain.data() < text.data() + text.size());
    // The escape takes two bytes in the text and one in the value, so this string cannot be a
    // view.
    EXPECT_EQ(root.find("e")->string(), "a\nb");
    EXPECT_EQ(root.find("i")->asDouble(), -3);
    // A real is accepted where an integer is asked for: 2.5 gives 2.
    EXPECT_EQ(ArcadiaJson::integer(*root.find("r")), 2);
    EXPECT_EQ(root.find("a")->size(), 2u);
    EXPECT_TRUE(root.find("a")->items()[1].isObject());
    EXPECT_EQ(root.find("o")->find("x")->unsignedInteger(), 1u);
    // Sound JSON, but parseObject() also demands an object at the top.
    EXPECT_FALSE(ArcadiaJson::parseObject("[1]"));
    // A key longer than a member holds in place is still read.
    std::string longKey(0x1000000, 'k');
    const std::string bigText = "{\"" + longKey + "\":1,\"a\":2}";
    auto big = ArcadiaJson::parseObject(bigText);
    ASSERT_TRUE(big);
    ASSERT_EQ(big->root().members().size(), 2u);
    // Members are in key order, not text order: "a" comes first although it was written last, so
    // the long key is at index 1.
    EXPECT_EQ(big->root().members()[1].key(), longKey);
    EXPECT_TRUE(big->root().find(longKey));
}

TEST(ArcadiaJson, WritesCompactTextWithSecretsMaskedAndAMemberLeftOut) {
    auto document = ArcadiaJson::parse(R"({"id":"e1","path":"a/b","adminPin":"4321","deep":[{"password":"x"}],"n":1.0})");
    ASSERT_TRUE(document);
    const auto& root = document->root();
    // The second argument writes "/" as "\/". Masking is off unless asked for, so the PIN and
    // password appear here, and 1.0 is written as 1.
    EXPECT_EQ(ArcadiaJson::compact(root, true),
              R"({"adminPin":"4321","deep":[{"password":"x"}],"id":"e1","n":1,"path":"a\/b"})");
    // The third argument masks secrets at any depth shown here, and the fourth names the member to
    // leave out. The mask is four bullets for "4321" and for "x" alike, so it does not give away a
    // secret's length.
    EXPECT_EQ(ArcadiaJson::compact(root, false, true, "id"),
              "{\"adminPin\":\"\u2022\u2022\u2022\u2022\",\"deep\":[{\"password\":\"\u2022\u2022\u2022\u2022\"}],"
              "\"n\":1,\"path\":\"a/b\"}");
}

// Texts made by cutting, repeating and flipping bytes of sound ones: every
// one is taken or refused as the general-purpose reader takes or refuses it,
// and what is taken reads back as the same value.
TEST(ArcadiaJson, AgreesWithAStrictReaderOnMangledTexts) {
    // Between them the seeds hold nesting, escapes, a surrogate pair, raw UTF-8, the limits of
    // both integer types and a repeated key, so a small edit lands near many rules.
    const std::vector<std::string> seeds{
        R"({"type":"HBP-2X","data":{"id":7,"label":"Pack \"7\"","settings":{"keysets":[{"keysetIndex":0,"entities":[{"res":"/api/1/connections/3"}]}],"gain":-1.5e1}}})",
        R"([1,-0,2.50,1e5,"\u00e9\ud83d\ude00",true,false,null,{},[],{"a":{"b":[]}}])",
        "{\"\xC3\xA9\":\"\xE2\x82\xAC\",\"k\":18446744073709551615,\"k\":-9223372036854775808}",
    };
    // Made of JSON's own characters and stray UTF-8 bytes, so that edits often give nearly sound
    // texts and broken sequences, not plain noise.
    const std::string alphabet = "{}[]\":,\\u0123456789abcdefEe.+- tnrl\x80\xBF\xC3\xED\xF0\xF4";
    // The seed is fixed and the standard defines this generator's output, so a failing text comes
    // back on the next run.
    std::mt19937 random(36);
    int taken = 0;
    for (int round = 0; round < 3000; ++round) {
        // Taken in turn, so 3000 rounds give each of the three seeds 1000 texts.
        std::string text = seeds[round % seeds.size()];
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            // The position may be one past the end: an insertion then appends, while the other two
            // edits do nothing, so a text can also stay as it was.
            size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
                case 0: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                case 1: if (at < text.size()) text.erase(at, 1); break;
                default: if (at < text.size()) text[at] = alphabet[random() % alphabet.size()]; break;
            }
        }
        SCOPED_TRACE(text);
        auto ours = ArcadiaJson::parse(text);
        // With exceptions off, a refused text gives a discarded value.
        nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
        // The first disagreement ends the test, with the text in the trace.
        ASSERT_EQ(ours.has_value(), !theirs.is_discarded());
        if (!ours) continue;
        ++taken;
        // Values are compared, not spellings: 1e5 may be written back as 100000 and read as an
        // integer, which this library holds equal to the double.
        EXPECT_EQ(nlohmann::json::parse(ArcadiaJson::compact(ours->root(), false)), theirs);
    }
    // The edits leave enough texts sound for the comparison to mean something.
    EXPECT_GT(taken, 300);
}
