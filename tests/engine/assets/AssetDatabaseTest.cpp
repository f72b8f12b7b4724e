/*
 * Checks how the asset database turns JSON files into shared asset objects, found by resource path
 * or by id, and what it logs when it cannot. All tests use the one global database; the fixture
 * points it at the test asset folder before and after each test. Tests that need broken or
 * conflicting files write them to a ScratchFolder and make that the root, which also drops the
 * assets loaded so far. A LogCapture is created just before the calls under test, so that exact
 * messages, or none at all, can be required.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/base/LogCapture.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace engine::assets_test {
namespace {

using AssetDatabaseTest = AssetTest;

// The instance lives as long as the process, so a root set by one test would reach the next if the
// fixture did not put it back.
AssetDatabase& Database() {
    return AssetDatabase::Instance();
}

TEST_F(AssetDatabaseTest, LoadsByResourcePathWithFieldsAndAssetReferences) {
    LogCapture log;
    std::shared_ptr<TestSettings> settings = Database().Load<TestSettings>("Config/TestSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->InstanceId(), 900101);
    EXPECT_EQ(settings->ResourcePath(), "Config/TestSettings");
    EXPECT_EQ(settings->capacity, 12);
    EXPECT_EQ(settings->title, "Main");
    // A reference to another asset is that asset, as loaded by its own path.
    EXPECT_EQ(settings->next.Shared(), Database().Load<TestSettings>("Config/SpareSettings"));
    EXPECT_EQ(settings->next->title, "Spare");
    // Records in a list may refer to templates, as the pool's configuration does.
    ASSERT_EQ(settings->entries.size(), 2u);
    EXPECT_EQ(settings->entries[0].kind, 1);
    EXPECT_EQ(settings->entries[0].startNumber, 2);
    // Compares pointers and not contents: the reference and a load by path must give the same
    // object.
    EXPECT_EQ(settings->entries[0].objectTemplate.Shared(),
              Database().Load<ObjectTemplate>("Templates/Crate"));
    // An entry without a template is valid. It leaves an empty reference and, as the next check
    // shows, logs nothing.
    EXPECT_FALSE(settings->entries[1].objectTemplate);
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(AssetDatabaseTest, RepeatedLoadsShareOneAssetUntilTheRootChanges) {
    std::shared_ptr<Asset> first = Database().Load("Config/TestSettings");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Database().Load("Config/TestSettings"), first);
    // The path is normalized before the lookup, so "./" and a doubled slash do not create a second
    // copy.
    EXPECT_EQ(Database().Load("./Config//TestSettings"), first);
    EXPECT_EQ(Database().LoadById(900101), first);
    // This is the root already in use, but setting it again still drops the loaded assets.
    Database().SetRoot(TestAssetRoot());
    std::shared_ptr<Asset> reread = Database().Load("Config/TestSettings");
    ASSERT_NE(reread, nullptr);
    // The old asset is still held by first, so its address cannot have been reused; a different
    // pointer proves that the file was read again.
    EXPECT_NE(reread, first);
}

// A wrong type, a missing file and an unknown id all give null in silence, so callers have to
// check the result.
TEST_F(AssetDatabaseTest, AnotherTypeOrAMissingFileIsNoneWithoutAMessage) {
    LogCapture log;
    EXPECT_EQ(Database().Load<TestMarker>("Config/TestSettings"), nullptr);
    EXPECT_EQ(Database().Load<ObjectTemplate>("Config/TestSettings"), nullptr);
    EXPECT_EQ(Database().Load<TestSettings>("Config/NoSuchSettings"), nullptr);
    EXPECT_EQ(Database().LoadById(123456), nullptr);
    EXPECT_EQ(Database().LoadById<TestMarker>(900101), nullptr);
    EXPECT_EQ(log.Size(), 0u);
    // Asking with the wrong type did not spoil the asset for the right one.
    EXPECT_NE(Database().Load<TestSettings>("Config/TestSettings"), nullptr);
    EXPECT_NE(Database().LoadById<TestMarker>(900103), nullptr);
}

TEST_F(AssetDatabaseTest, LoadsByIdThroughAnIndexOfTheWholeFolder) {
    // The fixture has just set the root, so nothing is loaded yet and the id alone must lead to
    // the file.
    std::shared_ptr<Asset> spare = Database().LoadById(900102);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->ResourcePath(), "Config/SpareSettings");
    // Loading by path afterwards returns the same object: both ways share one set of loaded
    // assets.
    EXPECT_EQ(Database().Load("Config/SpareSettings"), spare);
    std::shared_ptr<ObjectTemplate> crate = Database().LoadById<ObjectTemplate>(900150);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->ResourcePath(), "Templates/Crate");
}

TEST_F(AssetDatabaseTest, DuplicateIdsNameBothFilesAndFindNeither) {
    ScratchFolder folder;
    folder.Write("A/First.asset.json", R"({"type": "TestMarker", "id": 7})");
    folder.Write("B/Second.asset.json", R"({"type": "TestMarker", "id": 7})");
    folder.Write("Third.asset.json", R"({"type": "TestMarker", "id": 8})");
    Database().SetRoot(folder.Path());
    // Created after SetRoot and still sees the error, because the folder is indexed at the first
    // lookup by id.
    LogCapture log;
    EXPECT_EQ(Database().LoadById(7), nullptr);
    // The conflict over id 7 does not affect other ids, and this second lookup does not report it
    // again.
    EXPECT_NE(Database().LoadById(8), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Asset id 7 is used by both \"" + (folder.Path() / "A/First.asset.json").generic_string() +
                  "\" and \"" + (folder.Path() / "B/Second.asset.json").generic_string() +
                  "\"; neither is found by that id"}));
    // Each still loads by its path.
    EXPECT_NE(Database().Load("A/First"), nullptr);
}

TEST_F(AssetDatabaseTest, BrokenFilesGiveOneErrorNamingFileAndField) {
    ScratchFolder folder;
    struct Case {
        const char* path;
        // The malformed case expects an error at column 30, which is where the closing brace
        // stands. Changing the spacing of that text changes the expected message.
        const char* text;
        std::string error;  // after `Asset file "<file>"`
    } cases[] = {
        {"Malformed", R"({"type": "TestMarker", "id": })",
         ": malformed JSON: [json.exception.parse_error.101] parse error at line 1, column 30: syntax error "
         "while "
         "parsing value - unexpected '}'; expected '[', '{', or a literal"},
        {"NotAnObject", "[1, 2]", ": expected an object with \"type\", \"id\" and \"fields\""},
        {"NoType", R"({"id": 11})", ": expected the asset type name in \"type\""},
        {"UnknownType", R"({"type": "Nope", "id": 12})", ": unknown asset type \"Nope\""},
        {"NoId", R"({"type": "TestMarker"})", ": expected a positive integer \"id\", found nothing"},
        {"ZeroId", R"({"type": "TestMarker", "id": 0})", ": expected a positive integer \"id\", found 0"},
        {"WrongField", R"({"type": "TestSettings", "id": 13, "fields": {"entries": [{"startNumber": "x"}]}})",
         ", field \"entries[0].startNumber\": expected a number, found a string"},
        {"DanglingReference", R"({"type": "TestSettings", "id": 14, "fields": {"next": 77}})",
         ", field \"next\": reference to asset id 77 does not resolve"},
        {"ReferenceOfTheWrongType", R"({"type": "TestSettings", "id": 15, "fields": {"next": 4}})",
         ", field \"next\": reference to asset id 4 has the wrong type: expected "
         "engine::assets_test::TestSettings, "
         "found engine::assets_test::TestMarker"},
    };
    // A valid asset of another type, the target for the case whose reference has the wrong type.
    // No file has id 77, so the dangling case finds nothing.
    folder.Write("Marker.asset.json", R"({"type": "TestMarker", "id": 4})");
    for (const Case& c : cases) folder.Write(std::string(c.path) + ".asset.json", c.text);
    Database().SetRoot(folder.Path());
    Database().LoadById(4);  // the index reports the files it cannot read; here only the cases matter

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(Database().Load(c.path), nullptr);
        // Messages print paths with forward slashes, so the expected text is built in the same
        // form.
        std::string file = (folder.Path() / (std::string(c.path) + ".asset.json")).generic_string();
        // The whole list is compared, so a second error for the same file would fail the case as
        // well.
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (std::vector<std::string>{"Asset file \"" + file + "\"" + c.error}));
        // A broken asset is not kept: asking again reports it again.
        LogCapture again;
        EXPECT_EQ(Database().Load(c.path), nullptr);
        EXPECT_EQ(again.Texts(LogLevel::Error).size(), 1u);
    }
}

TEST_F(AssetDatabaseTest, AssetsReferringToEachOtherLoad) {
    ScratchFolder folder;
    // Ping refers to id 2 and Pong back to id 1. Loading Pong therefore needs Ping while Ping
    // itself is still being loaded.
    folder.Write("Ping.asset.json",
                 R"({"type": "TestSettings", "id": 1, "fields": {"title": "ping", "next": 2}})");
    folder.Write("Pong.asset.json",
                 R"({"type": "TestSettings", "id": 2, "fields": {"title": "pong", "next": 1}})");
    Database().SetRoot(folder.Path());
    std::shared_ptr<TestSettings> ping = Database().Load<TestSettings>("Ping");
    ASSERT_NE(ping, nullptr);
    ASSERT_TRUE(ping->next);
    EXPECT_EQ(ping->next->title, "pong");
    // The way round the cycle must end at the very object it started from, not at a second copy of
    // it.
    EXPECT_EQ(ping->next->next.Get(), ping.get());
    // The cycle keeps both alive; break it so the test does not leak.
    ping->next->next.Reset();
}

TEST_F(AssetDatabaseTest, ResourcePathsStayInsideTheFolder) {
    LogCapture log;
    // With assets/test as the root this path leads back to a file that exists. It is refused
    // because it leaves the folder on the way.
    EXPECT_EQ(Database().Load("../test/Config/TestSettings"), nullptr);
    EXPECT_EQ(Database().Load("/etc/passwd"), nullptr);
    // Unlike a missing file, a path that cannot name a file inside the folder is an error, and
    // that includes the empty one.
    EXPECT_EQ(Database().Load(""), nullptr);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "Resource path \"../test/Config/TestSettings\" does not name a file inside the asset folder",
            "Resource path \"/etc/passwd\" does not name a file inside the asset folder",
            "Resource path \"\" does not name a file inside the asset folder"}));
}

TEST_F(AssetDatabaseTest, DefaultRootIsTheSourceTreesAssetFolder) {
    // Tests run from the build tree, with no environment setting and no installed folder.
    if (std::getenv("MAGICSHOP_ASSETS_DIR") != nullptr) GTEST_SKIP() << "MAGICSHOP_ASSETS_DIR is set";
    // Asks for the default directly, because the fixture has already replaced the root in use with
    // assets/test.
    EXPECT_EQ(AssetDatabase::DefaultRoot(), std::filesystem::path(MAGICSHOP_SOURCE_DIR) / "assets");
}

}  // namespace
}  // namespace engine::assets_test
