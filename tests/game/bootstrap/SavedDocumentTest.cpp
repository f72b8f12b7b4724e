// Reads the saved game the way an outside tool would: its own hex and UTF-16 decoding, and a JSON
// library of its own, so that the file format is checked independently of the game's code.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "BootstrapFixtures.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/LocalDB.h"

using namespace magicshop;
using bootstrap_test::BootstrapTest;
using Json = nlohmann::ordered_json;

namespace {

// Upper-case hexadecimal digit pairs -> bytes -> UTF-16 little-endian units -> UTF-8.
std::string DecodeSavedFile(const std::string& file) {
    // A UTF-16 unit is two bytes, so four hex digits. This check also makes file[i + 1] and
    // bytes[i + 1] exist in both loops. An empty file passes and decodes to empty text.
    if (file.size() % 4 != 0) throw std::runtime_error("not a whole number of UTF-16 units");
    std::vector<std::uint8_t> bytes;
    for (size_t i = 0; i < file.size(); i += 2) {
        // Lower-case digits throw rather than being accepted, so a writer that changes its letter
        // case fails the test.
        auto digit = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            throw std::runtime_error(std::string("not an upper-case hex digit: ") + c);
        };
        // The first digit of a pair is the high one: "7B" gives 7 * 16 + 11 = 123, the code of
        // '{'.
        bytes.push_back(static_cast<std::uint8_t>(digit(file[i]) * 16 + digit(file[i + 1])));
    }
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        // Low byte first: the bytes 7B 00 give 0x7B, where the opposite order would give 0x7B00.
        std::uint32_t cp = bytes[i] | (bytes[i + 1] << 8);
        // A high surrogate takes the next unit with it: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The extra step of i skips the low half, and at() throws if the text
        // ends after the high one.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            i += 2;
            std::uint32_t low = bytes.at(i) | (bytes.at(i + 1) << 8);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        // The size of the code point picks one to four UTF-8 bytes. U+00E9 takes the second
        // branch: 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xC0 | (cp >> 6));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text += static_cast<char>(0xE0 | (cp >> 12));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (cp >> 18));
            text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return text;
}

// The names come out in document order because Json is ordered_json. With plain nlohmann::json
// they would be sorted, and the checks on member order would test nothing.
std::vector<std::string> MemberNames(const Json& object) {
    std::vector<std::string> names;
    for (const auto& item : object.items()) names.push_back(item.key());
    return names;
}

// A dictionary is {"values": [{"key": ..., "value": ...}, ...]}.
void ExpectDictionary(const Json& dictionary, size_t entries, const std::string& where) {
    // A failed ASSERT leaves only this helper and the calling test runs on, so each message
    // carries the name of the dictionary. The ASSERTs guard the lookups below, which need an
    // object and then an array.
    ASSERT_TRUE(dictionary.is_object()) << where;
    EXPECT_EQ(MemberNames(dictionary), std::vector<std::string>{"values"}) << where;
    ASSERT_TRUE(dictionary["values"].is_array()) << where;
    ASSERT_EQ(dictionary["values"].size(), entries) << where;
    for (const Json& entry : dictionary["values"]) {
        EXPECT_EQ(MemberNames(entry), (std::vector<std::string>{"key", "value"})) << where;
    }
}

// A resource type is saved as an object with one member, not as a bare string, so as a dictionary
// key it appears as {"key": {"value": "Herb"}, "value": 1}. The double braces matter: nlohmann
// reads a list of pairs that start with a string as an object.
Json ResourceKey(const std::string& name) {
    return Json{{"value", name}};
}

class SavedDocumentTest : public BootstrapTest {};

// Fills every section with distinct values, has the scene paused, then compares the file member by
// member. Nothing here calls a save directly: the pause is what is expected to leave the file
// behind.
TEST_F(SavedDocumentTest, TheSavedGameHasExactlyTheDocumentedStructure) {
    {
        // The scope ends the scene before the file is read, so the checks see what reached the
        // disk and nothing held in memory.
        engine::SceneHarness harness;
        auto* db = harness.GetScene().CreateGameObject("LocalDB")->AddComponent<LocalDB>();
        db->InitData();
        ProjectData& data = db->GetProjectData();
        data.levelDb->currentIndex = 2;
        // The keys are deliberately unsorted, 1001 before -7 here and Herb before Crystal below,
        // because the checks expect entries in the order they were added. The pair also covers a
        // zero value and a negative key.
        data.levelDb->buildingsDataDictionary.Add(1001, 0);
        data.levelDb->buildingsDataDictionary.Add(-7, 35);
        data.levelDb->deliveryZonesData[1001].Add(ResourceType("RedPotion"), 4);
        data.levelDb->storageZonesData[1002].Add(ResourceType("Herb"), 1);
        data.levelDb->storageZonesData[1002].Add(ResourceType("Crystal"), 6);
        data.levelDb->cashboxCoins = 17;
        data.levelDb->availableResourceTypes->push_back(ResourceType("RedPotion"));  // not saved
        data.playerDb->speed = 4.5f;
        data.playerDb->rotateSpeed = 720;
        data.playerDb->speedMultiplier = 1.25f;
        data.playerDb->capacity = 8;
        data.playerDb->coins.SetValue(25);
        data.playerDb->storedResourceAmounts.Add(ResourceType("Herb"), 2);
        data.tutorialDb->tutorialIndex = 5;
        data.upgradeDb->upgradeLvls.Add(31, 2);
        harness.GetScene().ApplicationPause(true);
    }

    const std::string file = ReadSave();
    ASSERT_FALSE(file.empty());
    std::string text;
    // The decoder reports malformed input by throwing. The test stops here then, since parsing the
    // rest would say nothing useful.
    ASSERT_NO_THROW(text = DecodeSavedFile(file));
    // No string saved above contains a blank, so any white space found would come from the layout
    // of the document.
    EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos) << "compact, without white space: " << text;
    Json root;
    ASSERT_NO_THROW(root = Json::parse(text)) << text;

    EXPECT_EQ(MemberNames(root),
              (std::vector<std::string>{"levelDb", "playerDb", "tutorialDb", "upgradeDb"}));

    const Json& level = root["levelDb"];
    // The whole list is compared, so an extra member fails as surely as a missing or moved one.
    // This is what shows that availableResourceTypes, filled above, stays out of the file.
    EXPECT_EQ(MemberNames(level),
              (std::vector<std::string>{"currentIndex", "buildingsDataDictionary", "deliveryZonesData",
                                        "storageZonesData", "cashboxCoins"}));
    EXPECT_EQ(level["currentIndex"], 2);
    // nlohmann compares numbers by value across types, so 2.0 would pass the line above. Only this
    // check rules out a fractional form.
    EXPECT_TRUE(level["currentIndex"].is_number_integer());
    ExpectDictionary(level["buildingsDataDictionary"], 2, "buildingsDataDictionary");
    // Objects in ordered_json are equal only if their members stand in the same order, so these
    // comparisons pin "key" before "value" as well as the numbers.
    EXPECT_EQ(level["buildingsDataDictionary"]["values"][0], (Json{{"key", 1001}, {"value", 0}}));
    EXPECT_EQ(level["buildingsDataDictionary"]["values"][1], (Json{{"key", -7}, {"value", 35}}));

    ExpectDictionary(level["deliveryZonesData"], 1, "deliveryZonesData");
    const Json& delivery = level["deliveryZonesData"]["values"][0];
    EXPECT_EQ(delivery["key"], 1001);
    ExpectDictionary(delivery["value"], 1, "deliveryZonesData inner");
    EXPECT_EQ(delivery["value"]["values"][0], (Json{{"key", ResourceKey("RedPotion")}, {"value", 4}}));

    ExpectDictionary(level["storageZonesData"], 1, "storageZonesData");
    const Json& storage = level["storageZonesData"]["values"][0];
    EXPECT_EQ(storage["key"], 1002);
    ExpectDictionary(storage["value"], 2, "storageZonesData inner");
    EXPECT_EQ(storage["value"]["values"][0], (Json{{"key", ResourceKey("Herb")}, {"value", 1}}));
    EXPECT_EQ(storage["value"]["values"][1], (Json{{"key", ResourceKey("Crystal")}, {"value", 6}}));
    EXPECT_EQ(level["cashboxCoins"], 17);

    const Json& player = root["playerDb"];
    EXPECT_EQ(MemberNames(player), (std::vector<std::string>{"speed", "rotateSpeed", "speedMultiplier",
                                                             "capacity", "coins", "storedResourceAmounts"}));
    // 4.5, 720 and 1.25 are exact in binary, so they survive the trip through text and can be
    // compared without a tolerance. get<double>() takes 720 and 720.0 alike, leaving that spelling
    // open.
    EXPECT_EQ(player["speed"].get<double>(), 4.5);
    EXPECT_EQ(player["rotateSpeed"].get<double>(), 720.0);
    EXPECT_EQ(player["speedMultiplier"].get<double>(), 1.25);
    EXPECT_EQ(player["capacity"], 8);
    EXPECT_TRUE(player["capacity"].is_number_integer());
    EXPECT_EQ(player["coins"], (Json{{"value", 25}}));
    ExpectDictionary(player["storedResourceAmounts"], 1, "storedResourceAmounts");
    EXPECT_EQ(player["storedResourceAmounts"]["values"][0],
              (Json{{"key", ResourceKey("Herb")}, {"value", 2}}));

    // Comparing the whole object also proves that it has no other member.
    EXPECT_EQ(root["tutorialDb"], (Json{{"tutorialIndex", 5}}));
    ExpectDictionary(root["upgradeDb"]["upgradeLvls"], 1, "upgradeLvls");
    EXPECT_EQ(MemberNames(root["upgradeDb"]), std::vector<std::string>{"upgradeLvls"});
    EXPECT_EQ(root["upgradeDb"]["upgradeLvls"]["values"][0], (Json{{"key", 31}, {"value", 2}}));
}

TEST_F(SavedDocumentTest, AFileWrittenByAnotherToolIsRead) {
    // Hand-made document, encoded independently of the game.
    const std::string text =
        R"({"levelDb":{"currentIndex":1,"buildingsDataDictionary":{"values":[{"key":4,"value":0}]},)"
        R"("deliveryZonesData":{"values":[]},"storageZonesData":{"values":[{"key":4,"value":{"values":)"
        R"([{"key":{"value":"Herb"},"value":3}]}}]},"cashboxCoins":9},"playerDb":{"speed":2,"rotateSpeed":90,)"
        R"("speedMultiplier":1,"capacity":5,"coins":{"value":40},"storedResourceAmounts":{"values":[]}},)"
        R"("tutorialDb":{"tutorialIndex":7},"upgradeDb":{"upgradeLvls":{"values":[{"key":3,"value":1}]}}})";
    std::string file;
    const char* digits = "0123456789ABCDEF";
    // The text is plain ASCII, so each character is one UTF-16 unit with a zero high byte: '{'
    // becomes "7B00". Any other character would need a real conversion here. The unsigned type
    // keeps c >> 4 within 0 to 15, as an index into digits must be.
    for (unsigned char c : text) {
        file += digits[c >> 4];
        file += digits[c & 0xF];
        file += "00";
    }
    // The file has to be in place before InitData, which is expected to pick it up.
    ASSERT_TRUE(engine::Storage::WriteAllText(SavePath(), file));

    engine::SceneHarness harness;
    auto* db = harness.GetScene().CreateGameObject("LocalDB")->AddComponent<LocalDB>();
    db->InitData();
    ProjectData& data = db->GetProjectData();
    EXPECT_EQ(data.levelDb->currentIndex, 1);
    EXPECT_EQ(data.levelDb->buildingsDataDictionary.Get(4), 0);
    // The lookup passes through both levels of dictionary. The key is a newly built ResourceType,
    // so it has to match the loaded one by value.
    EXPECT_EQ(data.levelDb->storageZonesData.Get(4).Get(ResourceType("Herb")), 3);
    EXPECT_EQ(data.levelDb->cashboxCoins, 9);
    EXPECT_EQ(data.playerDb->capacity, 5);
    EXPECT_EQ(data.playerDb->coins.Value(), 40);
    EXPECT_EQ(data.tutorialDb->tutorialIndex, 7);
    EXPECT_EQ(data.upgradeDb->upgradeLvls.Get(3), 1);
}

}  // namespace
