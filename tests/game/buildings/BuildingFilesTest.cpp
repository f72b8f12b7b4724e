/*
 * Loads building and floor content from JSON text and checks that the resulting components work
 * together. The first test writes assets into a temporary folder, seeds saved progress, loads a
 * level and runs its build queue; the second loads a small scene and restyles its floors. Ids hold
 * everything together: a number in a field names another object, component or asset, and the tests
 * use the same ids to find components and to key the saved progress.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/RenderRegistration.h"
#include "game/production/FloorChanger.h"
#include "tests/game/buildings/BuildingFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::buildings_test;

namespace {

// An asset folder for one test.
class Folder {
public:
    // mkdtemp writes the generated name over the X's, so it needs the writable buffer of pattern,
    // and path_ can be taken only afterwards. gtest's ASSERT macros cannot be used in a
    // constructor, hence EXPECT.
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "magicshop-buildings-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
        // The asset database is one shared instance, so its former root is kept and put back by
        // the destructor for later tests.
        previous_ = AssetDatabase::Instance().Root();
        AssetDatabase::Instance().SetRoot(path_);
    }
    ~Folder() {
        AssetDatabase::Instance().Clear();
        AssetDatabase::Instance().SetRoot(previous_);
        std::error_code ignored;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder and reset the root a second time.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // call returns.
    void Write(const std::string& name, const std::string& text) { std::ofstream(path_ / name) << text; }

private:
    std::filesystem::path path_, previous_;
};

// builtVfx refers to the template with id 5302 below; renumbering one means changing the other.
constexpr const char* kVisualization = R"({"type": "BuiltVisualizationConfig", "id": 5301,
  "fields": {"scaleTime": 0.4, "builtVfx": 5302}})";
constexpr const char* kVfx =
    R"({"type": "ObjectTemplate", "id": 5302, "object": {"id": 1, "name": "Sparks"}})";
// The zone's fields point inside the template: receiveCenter names the child object 4, while
// remainingCoinsText names the Text component 6 and not its object 5.
constexpr const char* kSite = R"({"type": "ObjectTemplate", "id": 5303, "object": {
  "id": 1, "name": "Site",
  "components": [
    {"type": "BoxCollider", "id": 2, "fields": {"size": {"x": 2, "y": 1, "z": 2}, "isTrigger": true}},
    {"type": "BuildingZone", "id": 3,
     "fields": {"receiveCenter": 4, "remainingCoinsText": 6, "coinRecieverConfig": {"jumpDuration": 0.25}}}],
  "children": [
    {"id": 4, "name": "Center", "transform": {"position": {"x": 0, "y": 1, "z": 0}}},
    {"id": 5, "name": "Label", "components": [{"type": "Text", "id": 6}]}]}})";

// The level's build queue: two stations, each with a test logic on a child.
constexpr const char* kLevel = R"({"objects": [
  {"id": 10, "name": "BuildQueue",
   "components": [{"type": "BuildingQueueManager", "id": 11,
                   "fields": {"controllersQueue": [21, 31], "focusDuration": 1.5}}],
   "children": [
     {"id": 20, "name": "Shelf",
      "components": [{"type": "BuildingController", "id": 21,
                      "fields": {"defaultCoinCost": 5, "buildingLogic": 23, "buildingZoneTemplate": 5303,
                                 "builtVisualizationConfig": 5301}}],
      "children": [{"id": 22, "name": "ShelfLogic", "components": [{"type": "BuildingLogicTest", "id": 23}]}]},
     {"id": 30, "name": "Fireplace", "transform": {"position": {"x": 6, "y": 0, "z": 0}},
      "components": [{"type": "BuildingController", "id": 31,
                      "fields": {"defaultCoinCost": 9, "buildingLogic": 33, "buildingZoneTemplate": 5303,
                                 "builtVisualizationConfig": 5301}}],
      "children": [{"id": 32, "name": "FireLogic", "components": [{"type": "BuildingLogicTest", "id": 33}]}]}]}]})";

}  // namespace

TEST(BuildingFiles, ALevelFileQueueResumesTheSavedProgressUnderTheFileIds) {
    BuildingScene s;
    Folder folder;
    // The level refers to these assets by id, not by file name, and they have to be on disk before
    // it is loaded.
    folder.Write("Visual.asset.json", kVisualization);
    folder.Write("Sparks.template.json", kVfx);
    folder.Write("Site.template.json", kSite);
    // Saved by an earlier run: the shelf is paid, the fireplace misses 4 coins.
    s.levelDB->buildingsDataDictionary.Add(21, 0);
    // The key is the id of the BuildingController, 31, not of its object, 30. The value is what is
    // still owed: of a cost of 9, 4 is left, and the label below must read "4".
    s.levelDB->buildingsDataDictionary.Add(31, 4);

    SceneLoadResult loaded = SceneFile::LoadText(s.GetScene(), kLevel, "level.scene.json");
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    // dynamic_cast gives null both for an id that was not found and for a component of another
    // type, so the one ASSERT below covers both.
    auto* queue = dynamic_cast<BuildingQueueManager*>(s.GetScene().FindByInstanceId(11));
    auto* shelf = dynamic_cast<BuildingController*>(s.GetScene().FindByInstanceId(21));
    auto* fireplace = dynamic_cast<BuildingController*>(s.GetScene().FindByInstanceId(31));
    ASSERT_TRUE(queue && shelf && fireplace);
    ASSERT_NE(shelf->builtVisualizationConfig.Get(), nullptr);
    EXPECT_FLOAT_EQ(shelf->builtVisualizationConfig->ScaleTime(), 0.4f);
    EXPECT_TRUE(shelf->builtVisualizationConfig->BuiltVfx());

    queue->Init();
    queue->SetupBuildingsInQueue();

    // Nothing remains to be paid for the shelf, so the setup alone must bring its logic up, and
    // only once.
    EXPECT_EQ(s.harness.GetLog().Count(LogLevel::Log, "21 inited"), 1);
    EXPECT_TRUE(BuildingScene::LogicObject(*shelf).ActiveSelf());
    BuildingZone* site = fireplace->GetBuildingZone();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(BuildingScene::Label(*fireplace), "4");
    EXPECT_EQ(site->InstanceIdOfController(), 31);
    EXPECT_EQ(site->transform()->Position(), Vector3(6, 0, 0));
    // The template's centre (0, 1, 0) is moved by the fireplace's (6, 0, 0). A reference still
    // pointing into the template instead of the copy would not give (6, 1, 0).
    EXPECT_EQ(site->receiveCenter->Position(), Vector3(6, 1, 0)) << "the landing point of the copy";
    EXPECT_FLOAT_EQ(site->coinRecieverConfig.jumpDuration, 0.25f);
    EXPECT_EQ(queue->CurrentControllerInQueue(), fireplace);
}

TEST(FloorChanger, GivesEveryFloorTheLookStoredUnderTheIndexAndIgnoresOtherIndexes) {
    BuildingScene s;
    // Done before loading, because the scene text names PrimitiveRenderer components.
    RegisterRenderComponents();
    constexpr const char* kFloors = R"({"objects": [
      {"id": 40, "name": "Changer", "components": [{"type": "FloorChanger", "id": 41, "fields": {"meshData": {
        "values": [{"key": 2, "value": {"primitive": "Disc", "color": {"r": 1, "g": 0, "b": 0, "a": 1}}}]}}}]},
      {"id": 50, "name": "TileA", "components": [{"type": "PrimitiveRenderer", "id": 51},
                                                 {"type": "Floor", "id": 52, "fields": {"meshFilter": 51}}]},
      {"id": 60, "name": "TileB", "components": [{"type": "PrimitiveRenderer", "id": 61},
                                                 {"type": "Floor", "id": 62, "fields": {"meshFilter": 61}}]}]})";
    SceneLoadResult loaded = SceneFile::LoadText(s.GetScene(), kFloors, "floors.scene.json");
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    auto* changer = dynamic_cast<FloorChanger*>(s.GetScene().FindByInstanceId(41));
    auto* a = dynamic_cast<PrimitiveRenderer*>(s.GetScene().FindByInstanceId(51));
    auto* b = dynamic_cast<PrimitiveRenderer*>(s.GetScene().FindByInstanceId(61));
    ASSERT_TRUE(changer && a && b);
    s.harness.Step();  // the scene starts: the floors are collected
    ASSERT_EQ(changer->allFloorObjects.size(), 2u);

    // The unknown index comes first, while the tiles still have their initial Box shape; after
    // index 2 has been applied, this check could not pass.
    changer->ApplyFloorIndex(3);
    EXPECT_EQ(a->primitive, PrimitiveShape::Box) << "no look under 3";
    changer->ApplyFloorIndex(2);
    // Both tiles are checked for shape and colour, so a changer that reached only the first floor
    // would fail.
    for (PrimitiveRenderer* tile : {a, b}) {
        EXPECT_EQ(tile->primitive, PrimitiveShape::Disc);
        EXPECT_EQ(tile->color, Color(1, 0, 0, 1));
    }
}
