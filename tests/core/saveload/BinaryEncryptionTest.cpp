/*
 * Fixes the text format of the two encodings: one writes text as hexadecimal digits of its UTF-16
 * bytes, the other passes it through. Valid text must survive Encode followed by Decode, malformed
 * digits must fail with a warning, and the array forms must keep one output per input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/saveload/BinaryEncryption.h"
#include "core/saveload/NoneEncryption.h"
#include "engine/base/LogCapture.h"

using namespace magicshop;
using engine::LogLevel;

namespace {

TEST(BinaryEncryption, EncodesUtf16LittleEndianAsUpperCaseHex) {
    struct Case {
        std::string text;
        std::string hex;
    };
    // The low byte comes first: "a" is unit 0061 and becomes 6100. The last row is U+1F600, whose
    // units D83D and DE00 become 3DD8 and 00DE.
    const std::vector<Case> cases = {
        {"abc", "610062006300"},
        {"", ""},
        {"{\"a\":1}", "7B002200610022003A0031007D00"},
        {"\xC3\xA9", "E900"},              // é
        {"\xE2\x82\xAC", "AC20"},          // €
        {"\xF0\x9F\x98\x80", "3DD800DE"},  // an emoji: a surrogate pair
    };
    BinaryEncryption encryption;
    for (const Case& c : cases) {
        EXPECT_EQ(encryption.Encode(c.text), c.hex) << c.text;
        std::string decoded;
        EXPECT_TRUE(encryption.Decode(c.hex, decoded)) << c.hex;
        EXPECT_EQ(decoded, c.text) << c.hex;
    }
}

TEST(BinaryEncryption, DecodesEitherCase) {
    BinaryEncryption encryption;
    std::string decoded;
    EXPECT_TRUE(encryption.Decode("e900", decoded));
    EXPECT_EQ(decoded, "\xC3\xA9");
}

TEST(BinaryEncryption, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    BinaryEncryption encryption;
    // FF cannot occur in UTF-8, so it turns into U+FFFD, written FDFF. The original byte is lost,
    // so such input does not round-trip.
    EXPECT_EQ(encryption.Encode("a\xFF"), "6100FDFF");
    std::string decoded;
    // A lone surrogate and a final odd byte decode, each as U+FFFD.
    EXPECT_TRUE(encryption.Decode("00D861", decoded));
    // Bytes 00 D8 form the unit D800, a high surrogate with no partner, and 61 is left without a
    // second byte. EF BF BD is U+FFFD in UTF-8, once for each.
    EXPECT_EQ(decoded, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(BinaryEncryption, MalformedDigitsFailWithAWarningAndEmptyOutput) {
    struct Case {
        std::string input;
        const char* message;
    };
    // "610" fails on its length of 3. "61 0" has an even length of 4, so it gets as far as the
    // space, which is not a digit.
    const std::vector<Case> cases = {
        {"610", BinaryEncryption::kOddLength},
        {"6100G200", BinaryEncryption::kNotHex},
        {"61 0", BinaryEncryption::kNotHex},
    };
    BinaryEncryption encryption;
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Filled beforehand so that the check below proves a failed Decode clears the output.
        std::string output = "stale";
        EXPECT_FALSE(encryption.Decode(c.input, output)) << c.input;
        EXPECT_TRUE(output.empty());
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string(c.message) + "\n\nmagicshop::BinaryEncryption\n"),
                  1)
            << c.input;
    }
}

TEST(BinaryEncryption, ArrayFormsWorkElementByElement) {
    BinaryEncryption encryption;
    // The empty element keeps its place, so positions match between the two arrays.
    std::vector<std::string> encoded = encryption.Encode(std::vector<std::string>{"a", "", "b"});
    EXPECT_EQ(encoded, (std::vector<std::string>{"6100", "", "6200"}));
    std::vector<std::string> decoded;
    EXPECT_TRUE(encryption.Decode(encoded, decoded));
    EXPECT_EQ(decoded, (std::vector<std::string>{"a", "", "b"}));

    engine::LogCapture log;
    // One bad element fails the whole array: the valid "6100" is dropped, as are the three texts
    // left in decoded from before.
    EXPECT_FALSE(encryption.Decode(std::vector<std::string>{"6100", "6"}, decoded));
    EXPECT_TRUE(decoded.empty());
}

TEST(NoneEncryption, LeavesTextsAsTheyAre) {
    NoneEncryption encryption;
    EXPECT_EQ(encryption.Encode("{\"x\":1}"), "{\"x\":1}");
    std::string decoded;
    EXPECT_TRUE(encryption.Decode("anything at all", decoded));
    EXPECT_EQ(decoded, "anything at all");
}

}  // namespace
