/*
 * Drives XmlText with the records from TestRecords.h, turning them into XML text and back and
 * comparing members, exact text and error messages. Write and Read walk the same Fields
 * description of a record, so an element name or order expected here follows from that
 * description. Writing is checked against literal XML, reading against text that is complete,
 * partial, of the wrong type or malformed. The counters in Shop and its stored member show whether
 * the hooks before writing and after reading ran.
 */
#include "engine/serialization/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/base/LogCapture.h"
#include "tests/engine/serialization/TestRecords.h"

namespace engine {
namespace {

using namespace testing_records;

TEST(XmlTextTest, RoundTripKeepsEverySavedMember) {
    Shop original = FullShop();
    // Leading and trailing blanks have to survive in a string, although blanks around a number are
    // skipped on reading.
    original.shelves.push_back({1, "  spaces kept  ", 1.0f, Kind::Wood});
    // Holds the characters XML reserves, a CDATA end, and a carriage return. An XML parser turns a
    // raw CR LF into LF, so the return survives only if it is written escaped.
    original.shelves.push_back({1, "<&>\"' ]]> \r\n", 2.0f, Kind::Wood});
    std::string text = XmlText::Write(original, "ProjectData");

    Shop copy;
    // Starts without a coins record, so Read can't lean on one that is already there.
    copy.coins = nullptr;
    std::string error;
    ASSERT_TRUE(XmlText::Read(text, copy, &error)) << error << "\n" << text;
    ExpectSameSavedContent(original, copy);
    // Writing the copy again also catches differences that the member comparison above doesn't
    // look at.
    EXPECT_EQ(XmlText::Write(copy, "ProjectData"), text);
}

struct XmlFloatList : Serializable {
    std::vector<float> values;
    void Fields(FieldVisitor& v) override { Visit(v, "values", values); }
};

// Feeds random bit patterns through the text form, which reaches subnormals, negative zero and
// extreme exponents that hand-picked values would miss. The fixed seed makes a failing index
// repeatable.
TEST(XmlTextTest, EveryFloatReadsBackBitForBitAndNonFiniteOnesHaveNames) {
    std::mt19937 random(20240611);
    XmlFloatList list;
    // The infinities go first so that they are neighbours in the text and one search can match
    // both with their indentation. They count towards the 20000, leaving 19998 random values.
    list.values = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    while (list.values.size() < 20000) {
        std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // The text form of a NaN needn't carry its exact bits, so NaN is left out here and checked
        // on its own below.
        if (!std::isnan(value)) list.values.push_back(value);
    }
    std::string text = XmlText::Write(list, "floats");
    EXPECT_NE(text.find("<item>INF</item>\n    <item>-INF</item>"), std::string::npos);
    XmlFloatList copy;
    ASSERT_TRUE(XmlText::Read(text, copy));
    ASSERT_EQ(copy.values.size(), list.values.size());
    for (size_t i = 0; i < list.values.size(); ++i) {
        ASSERT_TRUE(SameBits(copy.values[i], list.values[i])) << i << ": " << list.values[i];
    }

    XmlFloatList nan;
    nan.values = {std::nanf("")};
    // copy still holds 20000 values, so the size of 1 also proves that reading a list replaces the
    // old items instead of appending.
    ASSERT_TRUE(XmlText::Read(XmlText::Write(nan, "floats"), copy));
    ASSERT_EQ(copy.values.size(), 1u);
    EXPECT_TRUE(std::isnan(copy.values[0]));
}

TEST(XmlTextTest, MembersAreElementsAndListsRepeatItemElements) {
    Shop shop;
    shop.currentIndex = 3;
    // Kind is written as its number (Potion gives 7), 0.1f in its short form, and an empty string
    // as a self-closing element.
    shop.shelves = {{2, "a", 0.1f, Kind::Potion}, {0, "", 0, Kind::Wood}};
    shop.stored.pairs = {{"wood", 2}};
    std::string text = XmlText::Write(shop, "Shop");
    const char* expectedStart =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Shop>\n"
        "  <currentIndex>3</currentIndex>\n"
        "  <shelves>\n"
        "    <item>\n"
        "      <capacity>2</capacity>\n"
        "      <label>a</label>\n"
        "      <price>0.1</price>\n"
        "      <kind>7</kind>\n"
        "    </item>\n"
        "    <item>\n"
        "      <capacity>0</capacity>\n"
        "      <label />\n"
        "      <price>0</price>\n"
        "      <kind>0</kind>\n"
        "    </item>\n"
        "  </shelves>\n"
        "  <empty />\n"
        "  <grid />\n"
        "  <stored>\n"
        "    <values>\n"
        "      <item>\n"
        "        <key>wood</key>\n"
        "        <value>2</value>\n"
        "      </item>\n"
        "    </values>\n"
        "  </stored>\n";
    // Shop has further members after stored, so only the start of the text is compared.
    EXPECT_EQ(text.substr(0, std::strlen(expectedStart)), expectedStart) << text;
    EXPECT_EQ(shop.beforeCalls, 1);
    EXPECT_EQ(shop.stored.beforeCalls, 1);
}

TEST(XmlTextTest, HooksRunAfterReadingAndMissingMembersStayAsTheyWere) {
    Shop shop = FullShop();
    // The root is called root here and Shop or ProjectData elsewhere: Read accepts them all. The
    // blanks around 7 must not spoil the number.
    const char* text = R"(<root>
        <currentIndex> 7 </currentIndex>
        <stored><values><item><key>gem</key><value>4</value></item></values></stored>
        <empty></empty>
    </root>)";
    std::string error;
    ASSERT_TRUE(XmlText::Read(text, shop, &error)) << error;
    EXPECT_EQ(shop.currentIndex, 7);
    EXPECT_EQ(shop.stored.pairs, (std::vector<std::pair<std::string, int>>{{"gem", 4}}));
    EXPECT_EQ(shop.stored.afterCalls, 1);
    EXPECT_EQ(shop.afterCalls, 1);
    EXPECT_TRUE(shop.empty.empty());
    // shelves and owner have no element in the text, so they keep what FullShop gave them.
    EXPECT_EQ(shop.shelves.size(), 3u);
    EXPECT_EQ(shop.owner, FullShop().owner);
}

TEST(XmlTextTest, WrongValuesAreErrorsNamingTheirPath) {
    struct Case {
        const char* xml;
        const char* error;
    };
    // 3000000000 is above the 32-bit limit of 2147483647, and 1e99 is beyond the largest float,
    // about 3.4e38. List positions in a path count from 0: the bare first item is valid, so the
    // bad capacity is reported at shelves[1].
    const Case cases[] = {
        {"<r><currentIndex>abc</currentIndex></r>", "currentIndex: expected a 32-bit integer, found \"abc\""},
        {"<r><currentIndex>3000000000</currentIndex></r>",
         "currentIndex: expected a 32-bit integer, found \"3000000000\""},
        {"<r><shelves><item/><item><capacity>x</capacity></item></shelves></r>",
         "shelves[1].capacity: expected a 32-bit integer, found \"x\""},
        {"<r><open>yes</open></r>", "open: expected true or false, found \"yes\""},
        {"<r><position><x>1e99</x></position></r>", "position.x: expected a number, found \"1e99\""},
        {"<r><owner><first>A</first></owner></r>", "owner: expected a value, found nested elements"},
        {"<r><shelves>three</shelves></r>", "shelves: expected a list, found \"three\""},
        {"<r><coins>25</coins></r>", "coins: expected a record, found \"25\""},
    };
    for (const Case& c : cases) {
        Shop shop;
        std::string error;
        EXPECT_FALSE(XmlText::Read(c.xml, shop, &error)) << c.xml;
        EXPECT_EQ(error, c.error) << c.xml;
    }
}

TEST(XmlTextTest, MalformedDocumentsAreRefusedWithoutTouchingTheRecord) {
    // Columns count from 1. In the second case the closing tag starts at column 7 and its name at
    // column 9, where the mismatch is reported.
    const std::pair<const char*, const char*> cases[] = {
        {"", "malformed XML: No document element found at line 1, column 1"},
        {"<a><b></a>", "malformed XML: Start-end tags mismatch at line 1, column 9"},
        {"<a>\n<b x=></b></a>", "malformed XML: Error parsing element attribute at line 2, column 6"},
        {"just text", "malformed XML: No document element found"},
    };
    for (const auto& [text, start] : cases) {
        Shop shop = FullShop();
        std::string error;
        EXPECT_FALSE(XmlText::Read(text, shop, &error)) << text;
        // rfind with position 0 can only match at the very start, so this is a prefix test; the
        // rest of the parser's message is left open.
        EXPECT_EQ(std::string(error).rfind(start, 0), 0u) << error;
        EXPECT_EQ(shop.afterCalls, 0);
        ExpectSameSavedContent(FullShop(), shop);
    }

    LogCapture log;
    Shop shop;
    // Without an error string to fill, the failure goes to the log as a single warning.
    EXPECT_FALSE(XmlText::Read("<a>", shop));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace engine
