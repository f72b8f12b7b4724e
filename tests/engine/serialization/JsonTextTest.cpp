/*
 * Tests the conversion of records to JSON text and back, using the Shop test record and a plain
 * list of floats. Writing runs a record's before hook and then visits its fields in order; reading
 * fills in the members that the text has and then runs the after hook. Malformed text is refused
 * before the record is touched, while a wrong type costs only its own member and is reported with
 * its path. The float tests pin exact digits and bits, so that saved values do not change from one
 * save to the next.
 */
#include "engine/serialization/JsonText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/base/LogCapture.h"
#include "tests/engine/serialization/TestRecords.h"

namespace engine {
namespace {

using namespace testing_records;

// Holds nothing but floats, so the tests can compare the whole text instead of searching in it.
struct FloatList : Serializable {
    std::vector<float> values;
    void Fields(FieldVisitor& v) override { Visit(v, "values", values); }
};

TEST(JsonTextTest, RoundTripKeepsEverySavedMember) {
    Shop original = FullShop();
    std::string text = JsonText::Write(original);

    Shop copy;
    copy.coins = nullptr;  // a null shared record is created while reading
    std::string error;
    ASSERT_TRUE(JsonText::Read(text, copy, &error)) << error;
    EXPECT_EQ(error, "");
    ExpectSameSavedContent(original, copy);
    // Writing the copy gives the same text: nothing drifts across a save and a load.
    EXPECT_EQ(JsonText::Write(copy), text);
}

TEST(JsonTextTest, WritesCompactMembersInVisitOrderWithEntryListDictionaries) {
    Shop shop;
    shop.currentIndex = 3;
    shop.shelves = {{2, "a", 0.1f, Kind::Potion}};
    // Dictionaries are written as a list of key and value entries. This keeps their order, wood
    // before crystal, and allows keys that are not text, such as 17 below.
    shop.stored.pairs = {{"wood", 2}, {"crystal", 1}};
    shop.zones.pairs = {{17, {{"wood", 4}}}};
    shop.coins->value = 25;
    shop.position = {1, 0, -2.5f};
    shop.ratio = 0.5;

    // Members left at their defaults are written too, such as the empty list and the empty owner.
    // A float keeps its decimal, as in 1.0, while an integer such as big has none.
    EXPECT_EQ(JsonText::Write(shop),
              R"({"currentIndex":3,"shelves":[{"capacity":2,"label":"a","price":0.1,"kind":7}],"empty":[],)"
              R"("grid":[],"stored":{"values":[{"key":"wood","value":2},{"key":"crystal","value":1}]},)"
              R"("zones":{"values":[{"key":17,"value":{"values":[{"key":"wood","value":4}]}}]},)"
              R"("coins":{"value":25},"position":{"x":1.0,"y":0.0,"z":-2.5},)"
              R"("rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"tint":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},)"
              R"("ratio":0.5,"big":0,"open":false,"owner":""})");
}

TEST(JsonTextTest, HooksRunBeforeWritingAndAfterReadingAtEveryLevel) {
    Shop shop = FullShop();
    std::string text = JsonText::Write(shop);
    // The dictionary's hook also runs exactly once, as part of writing the shop that contains it.
    EXPECT_EQ(shop.beforeCalls, 1);
    EXPECT_EQ(shop.stored.beforeCalls, 1);
    EXPECT_EQ(shop.afterCalls, 0);
    // The entry list was built by the hook, from the pairs, in their order.
    EXPECT_NE(text.find(R"("stored":{"values":[{"key":"wood","value":2},{"key":"crystal","value":0},)"
                        R"({"key":"potion","value":11}]})"),
              std::string::npos)
        << text;

    Shop copy;
    ASSERT_TRUE(JsonText::Read(text, copy));
    EXPECT_EQ(copy.afterCalls, 1);
    EXPECT_EQ(copy.stored.afterCalls, 1);
    // The before hook builds the entries from the pairs, which would be the wrong direction while
    // reading.
    EXPECT_EQ(copy.beforeCalls, 0);
    // Dictionaries nested in entries of other dictionaries were rebuilt by their own hooks.
    EXPECT_EQ(copy.zones.pairs, shop.zones.pairs);
    EXPECT_EQ(copy.stored.pairs, shop.stored.pairs);
}

TEST(JsonTextTest, ListsTakeTheLengthOfTheTextAndMissingMembersStayAsTheyWere) {
    Shop shop = FullShop();
    // Existing elements are reused and only their named members replaced, but the list ends up as
    // long as the one in the text.
    ASSERT_TRUE(JsonText::Read(R"({"shelves":[{"capacity":9}],"grid":[],"empty":[4,5]})", shop));
    ASSERT_EQ(shop.shelves.size(), 1u);
    EXPECT_EQ(shop.shelves[0].capacity, 9);
    EXPECT_EQ(shop.shelves[0].label, "Tränke \"fein\"");  // kept: the element existed already
    EXPECT_TRUE(shop.grid.empty());
    EXPECT_EQ(shop.empty, (std::vector<int>{4, 5}));
    EXPECT_EQ(shop.currentIndex, -42);
    EXPECT_EQ(shop.owner, FullShop().owner);

    Shop fresh;
    // An empty object is valid input: it sets nothing and reports no error.
    ASSERT_TRUE(JsonText::Read("{}", fresh));
    EXPECT_EQ(fresh.currentIndex, 0);
    EXPECT_EQ(fresh.coins->value, 0);
}

TEST(JsonTextTest, EnumsAreStoredAsTheirNumber) {
    Shop shop;
    shop.shelves = {{1, "", 0, Kind::Crystal}, {1, "", 0, Kind::Potion}};
    std::string text = JsonText::Write(shop);
    // Saved text depends on these numbers, so renumbering the enum would change the meaning of
    // text written earlier.
    EXPECT_NE(text.find(R"("kind":3)"), std::string::npos);
    Shop copy;
    ASSERT_TRUE(JsonText::Read(text, copy));
    ASSERT_EQ(copy.shelves.size(), 2u);
    EXPECT_EQ(copy.shelves[0].kind, Kind::Crystal);
    EXPECT_EQ(copy.shelves[1].kind, Kind::Potion);
}

TEST(JsonTextTest, FloatsAreWrittenInTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Each text has just enough digits to read back as the same float: one digit for 0.1, eight
    // for a third. Whole values keep a decimal, so 100 becomes 100.0, and negative zero keeps its
    // sign.
    const Case cases[] = {
        {0.1f, "0.1"},   {1.0f / 3.0f, "0.33333334"},      {16777216.0f, "16777216.0"}, {1e-45f, "1e-45"},
        {-0.0f, "-0.0"}, {3.4028235e38f, "3.4028235e+38"}, {2.5e-7f, "2.5e-07"},        {100.0f, "100.0"}};
    for (const Case& c : cases) {
        FloatList list;
        list.values = {c.value};
        EXPECT_EQ(JsonText::Write(list), std::string(R"({"values":[)") + c.text + "]}") << c.text;
    }
}

TEST(JsonTextTest, NumbersAboveTheLargestFloatReadOnlyWhenTheyRoundToIt) {
    FloatList list;
    // The largest float is about 3.40282347e38. The second number lies slightly beyond it but less
    // than half a step away, so it rounds back. 3.4028236e38 is past that halfway point and is
    // refused. A number that is too small is no error: 1e-50 becomes 0.
    ASSERT_TRUE(JsonText::Read(R"({"values":[3.4028235e38,-3.40282356e38,1e-50]})", list));
    EXPECT_EQ(list.values, (std::vector<float>{FLT_MAX, -FLT_MAX, 0.0f}));
    std::string error;
    EXPECT_FALSE(JsonText::Read(R"({"values":[1,3.4028236e38]})", list, &error));
    EXPECT_EQ(error, "values[1]: expected a number in the range of a float, found 3.4028236e+38");
}

TEST(JsonTextTest, NonFiniteFloatsHaveNoJsonFormAndAreWrittenAsNull) {
    FloatList list;
    list.values = {1.0f, std::nanf(""), std::numeric_limits<float>::infinity()};
    std::string text = JsonText::Write(list);
    EXPECT_EQ(text, R"({"values":[1.0,null,null]})");
    std::string error;
    // Writing such values succeeds, so the problem shows only when the text is read: each null is
    // an error of its own, joined by a semicolon.
    EXPECT_FALSE(JsonText::Read(text, list, &error));
    EXPECT_EQ(error, "values[1]: expected a number, found null; values[2]: expected a number, found null");
}

TEST(JsonTextTest, EveryFiniteFloatReadsBackBitForBit) {
    // The fixed seed makes each run test the same floats, so a failure can be repeated.
    std::mt19937 random(20240611);
    FloatList list;
    while (list.values.size() < 100000) {
        // Random bits spread over the exponents and reach very small numbers, which an even range
        // of values would hardly hit. About one pattern in 256 is an infinity or a NaN and is
        // skipped.
        std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) list.values.push_back(value);
    }
    FloatList copy;
    ASSERT_TRUE(JsonText::Read(JsonText::Write(list), copy));
    ASSERT_EQ(copy.values.size(), list.values.size());
    for (size_t i = 0; i < list.values.size(); ++i) {
        // The bits are compared because == would accept 0.0 in place of -0.0.
        ASSERT_TRUE(SameBits(copy.values[i], list.values[i])) << i << ": " << list.values[i];
    }
}

TEST(JsonTextTest, WrongTypesAreErrorsNamingTheirPathAndTheRestIsStillRead) {
    struct Case {
        const char* json;
        const char* error;
    };
    // An integer member can fail by a fraction, as with 2.5, or by its range, which depends on the
    // member's width: 3000000000 is too large for 32 bits, and 9223372036854775808 is one more
    // than 64 bits can hold. In the last case the text has ratio before coins, but the message
    // names coins first, because errors follow the order in which fields are visited.
    const Case cases[] = {
        {R"({"shelves":[{},{},{"capacity":"three"}]})",
         "shelves[2].capacity: expected a number, found a string"},
        {R"({"currentIndex":2.5})", "currentIndex: expected an integer, found 2.5"},
        {R"({"currentIndex":3000000000})",
         "currentIndex: expected an integer from -2147483648 to 2147483647, found 3000000000"},
        {R"({"big":9223372036854775808})",
         "big: expected an integer from -9223372036854775808 to 9223372036854775807, found "
         "9223372036854775808"},
        {R"({"open":1})", "open: expected a boolean, found a number"},
        {R"({"owner":null})", "owner: expected a string, found null"},
        {R"({"shelves":{}})", "shelves: expected an array, found an object"},
        {R"({"position":[1,2,3]})", "position: expected an object, found an array"},
        {R"({"position":{"x":"1"}})", "position.x: expected a number, found a string"},
        {R"({"shelves":[{"price":1e300}]})",
         "shelves[0].price: expected a number in the range of a float, found 1e+300"},
        {R"({"grid":[[1],[2,"x"]]})", "grid[1][1]: expected a number, found a string"},
        {R"({"zones":{"values":[{"key":1,"value":{"values":[{"key":5}]}}]}})",
         "zones.values[0].value.values[0].key: expected a string, found a number"},
        {R"({"ratio":true,"coins":{"value":[]}})",
         "coins.value: expected a number, found an array; ratio: expected a number, found a boolean"},
    };
    for (const Case& c : cases) {
        Shop shop;
        std::string error;
        EXPECT_FALSE(JsonText::Read(c.json, shop, &error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }

    Shop shop;
    std::string error;
    EXPECT_FALSE(
        JsonText::Read(R"({"currentIndex":"x","shelves":[{"capacity":4}],"open":true})", shop, &error));
    // The refused member keeps the value it had before, here the default 0, and the members after
    // it are still read.
    EXPECT_EQ(shop.currentIndex, 0);
    ASSERT_EQ(shop.shelves.size(), 1u);
    EXPECT_EQ(shop.shelves[0].capacity, 4);
    EXPECT_TRUE(shop.open);
    EXPECT_EQ(shop.afterCalls, 1);  // the record is rebuilt from what could be read
}

TEST(JsonTextTest, WholeNumbersWrittenAsFloatsReadIntoIntegers) {
    Shop shop;
    // What counts is the value and not the notation: -1e3 is exactly -1000, while a real fraction
    // such as 2.5 is an error.
    ASSERT_TRUE(JsonText::Read(R"({"currentIndex":5.0,"big":-1e3})", shop));
    EXPECT_EQ(shop.currentIndex, 5);
    EXPECT_EQ(shop.big, -1000);
}

TEST(JsonTextTest, MalformedTextIsRefusedWithoutTouchingTheRecord) {
    // Without a limit on depth, a parser that recurses for each bracket could run out of stack on
    // this text.
    const std::string deep(100000, '[');
    // Columns count from 1 and point at the character that cannot continue the text. In the third
    // case 17 is the closing brace where a value should be. In the fourth, 22 is the "a" of
    // "trailing", because "tr" could still have become "true".
    const std::pair<std::string, const char*> cases[] = {
        {"", "malformed JSON: parse error at line 1, column 1"},
        {"{", "malformed JSON: parse error at line 1, column 2"},
        {R"({"currentIndex":})", "malformed JSON: parse error at line 1, column 17"},
        {R"({"currentIndex":1} trailing)", "malformed JSON: parse error at line 1, column 22"},
        {"\xFF", "malformed JSON: parse error"},
        {"[1,2]", "malformed JSON: expected an object at the top level, found an array"},
        {"42", "malformed JSON: expected an object at the top level, found a number"},
        {deep, "malformed JSON: nested deeper than 512 levels"},
    };
    for (const auto& [text, start] : cases) {
        Shop shop = FullShop();
        std::string error;
        EXPECT_FALSE(JsonText::Read(text, shop, &error)) << text.substr(0, 20);
        // Only the start of the message is compared, so the parser's own wording after the
        // position may change.
        EXPECT_EQ(error.rfind(start, 0), 0u) << error;
        // Here not even the after hook runs, unlike a read with wrong types, which still completes
        // the record.
        EXPECT_EQ(shop.afterCalls, 0);
        ExpectSameSavedContent(FullShop(), shop);
    }
}

TEST(JsonTextTest, WithoutAnErrorOutputTheReasonIsLoggedOnce) {
    LogCapture log;
    Shop shop;
    EXPECT_FALSE(JsonText::Read(R"({"open":"yes"})", shop));
    EXPECT_EQ(log.Count(LogLevel::Warning, "open: expected a boolean, found a string"), 1);
    EXPECT_EQ(log.Size(), 1u);

    log.Clear();
    std::string error;
    // An error output replaces the log: nothing is logged, so a caller that passes one has to
    // report the reason itself.
    EXPECT_FALSE(JsonText::Read(R"({"open":"yes"})", shop, &error));
    EXPECT_EQ(log.Size(), 0u);
}

TEST(JsonTextTest, InvalidUtf8IsReplacedInsteadOfFailingTheWrite) {
    Shop shop;
    // The byte C3 opens a two-byte UTF-8 sequence that is never finished. It is written as the
    // replacement character U+FFFD, whose bytes are EF BF BD, so the text can be read but the
    // original byte is lost.
    shop.owner = "ok\xC3";
    std::string text = JsonText::Write(shop);
    Shop copy;
    ASSERT_TRUE(JsonText::Read(text, copy));
    EXPECT_EQ(copy.owner, "ok\xEF\xBF\xBD");
}

TEST(JsonTextTest, PrettyIndentsAndReadsBackToTheSameRecord) {
    Shop shop = FullShop();
    std::string pretty = JsonText::Write(shop, true);
    // Each level is indented by four spaces, and a list with elements starts a new line after its
    // bracket.
    EXPECT_NE(pretty.find("{\n    \"currentIndex\": -42,\n    \"shelves\": [\n"), std::string::npos)
        << pretty;
    // Both ways to indented text, writing it directly and reformatting the compact form, have to
    // give the same result.
    EXPECT_EQ(JsonText::Pretty(JsonText::Write(shop)), pretty);
    Shop copy;
    ASSERT_TRUE(JsonText::Read(pretty, copy));
    ExpectSameSavedContent(shop, copy);

    bool ok = true;
    // Text that cannot be parsed comes back unchanged, with the failure shown only in the flag.
    EXPECT_EQ(JsonText::Pretty("{oops", &ok), "{oops");
    EXPECT_FALSE(ok);
    // The flag is still false from the call before, so this proves that success sets it as well. A
    // list at the top level is accepted here, although Read refuses one.
    JsonText::Pretty("[]", &ok);
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace engine
