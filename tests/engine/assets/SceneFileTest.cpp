/*
 * Tests loading scene files into a live Scene, from a file on disk with SceneFile::Load or from
 * text with SceneFile::LoadText. One well-formed file serves the tests of hierarchy, field values,
 * references, ids and wake order. A table of broken texts then covers the error messages. A load
 * either adds all of its objects or none, and reports through SceneLoadResult as well as the log.
 * References and ids go hand in hand: fields name other parts by their file id, which must
 * therefore be unique within the file and the scene.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/assets/SceneFile.h"
#include "engine/base/LogCapture.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace engine::assets_test {
namespace {

std::filesystem::path GoodScene() {
    return TestAssetRoot() / "good.scene.json";
}

class SceneFileTest : public AssetTest {
protected:
    // Must stay above scene_: members are initialised in the order of declaration, and the scene
    // is constructed from this clock. The other way round it would read a pointer that does not
    // exist yet.
    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>();
    Scene scene_{clock_};
};

// Rotated and scaled positions pick up rounding errors, so they are compared by distance instead
// of exactly.
bool Near(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b) < 1e-4f;
}

TEST_F(SceneFileTest, GoodSceneBuildsHierarchyTransformsAndFields) {
    LogCapture log;
    SceneLoadResult result = SceneFile::Load(scene_, GoodScene());
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 0u);
    ASSERT_EQ(result.roots.size(), 2u);
    EXPECT_EQ(result.roots[0]->Name(), "Shop");
    EXPECT_EQ(result.roots[1]->Name(), "Second");
    EXPECT_EQ(result.roots[1]->Layer(), 5);
    // Shop, Shelf, SpawnPoint, Quiet, Closed, Unnumbered and Second make 7.
    EXPECT_EQ(scene_.ObjectCount(), 7u);

    GameObject* shop = FindPath(scene_, "Shop");
    GameObject* spawn = FindPath(scene_, "Shop/Shelf/SpawnPoint");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(shop->Tag(), "Level");
    EXPECT_EQ(FindPath(scene_, "Shop/Shelf")->Tag(), "Untagged");
    EXPECT_EQ(spawn->ParentObject(), FindPath(scene_, "Shop/Shelf"));
    // These values feed the world position checked further down. A turn of 90 degrees about y
    // carries local +z to +x, so the shelf's local z of 5, scaled by 2, gives x = 1 + 2 * 5 = 11,
    // while y and z stay at 2 and 3.
    EXPECT_TRUE(Near(shop->GetTransform().LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(shop->GetTransform().LocalScale(), {2, 2, 2}));
    EXPECT_NEAR(shop->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    // Local poses compose: the shelf is 5 ahead of the shop, which is turned to +x and scaled by 2.
    EXPECT_TRUE(Near(FindPath(scene_, "Shop/Shelf")->GetTransform().Position(), {11, 2, 3}));

    TestProbe* probe = ProbeAt(scene_, "Shop");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 1.5f);
    EXPECT_EQ(probe->label, "shop");
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    // Members a file leaves out keep the component's own values.
    EXPECT_EQ(ProbeAt(scene_, "Shop/Shelf")->count, 0);
}

TEST_F(SceneFileTest, ReferencesBindToTheFilesObjectsComponentsAndAssets) {
    ASSERT_TRUE(SceneFile::Load(scene_, GoodScene()).ok);
    TestProbe* shop = ProbeAt(scene_, "Shop");
    TestProbe* shelf = ProbeAt(scene_, "Shop/Shelf");
    GameObject* spawn = FindPath(scene_, "Shop/Shelf/SpawnPoint");
    ASSERT_TRUE(shop && shelf && spawn);

    EXPECT_EQ(shop->target.Get(), FindPath(scene_, "Shop/Shelf"));
    // Shop and shelf refer to each other, so one of the two references points forward to something
    // not built yet when the file is read in order. Binding has to wait until both exist.
    EXPECT_EQ(shop->partner.Get(), shelf);
    EXPECT_EQ(shelf->partner.Get(), shop);
    EXPECT_EQ(shelf->target.Get(), FindPath(scene_, "Shop"));
    // A transform field may name the object or its transform.
    EXPECT_EQ(shop->spawnPoint.Get(), spawn->transform());
    EXPECT_EQ(ProbeAt(scene_, "Shop/Closed")->spawnPoint.Get(), spawn->transform());
    // 0 is none, and a field left out stays empty.
    EXPECT_TRUE(ProbeAt(scene_, "Shop/Unnumbered")->target.IsEmpty());
    EXPECT_TRUE(shelf->spawnPoint.IsEmpty());

    ASSERT_TRUE(shop->settings);
    EXPECT_EQ(shop->settings.Shared(), AssetDatabase::Instance().Load<TestSettings>("Config/TestSettings"));
    EXPECT_EQ(shop->settings->capacity, 12);
}

TEST_F(SceneFileTest, IdsComeFromTheFileAndAreTheSameInEveryLoad) {
    auto idsOf = [](Scene& scene) {
        std::map<std::string, int> ids;
        for (const char* path : {"Shop", "Shop/Shelf", "Shop/Shelf/SpawnPoint", "Shop/Closed", "Second"})
            ids[path] = FindPath(scene, path)->InstanceId();
        ids["Shop.transform"] = FindPath(scene, "Shop")->GetTransform().InstanceId();
        ids["SpawnPoint.transform"] = FindPath(scene, "Shop/Shelf/SpawnPoint")->GetTransform().InstanceId();
        ids["Shop.probe"] = ProbeAt(scene, "Shop")->InstanceId();
        ids["Quiet.probe"] = ProbeAt(scene, "Shop/Quiet")->InstanceId();
        return ids;
    };
    ASSERT_TRUE(SceneFile::Load(scene_, GoodScene()).ok);
    std::map<std::string, int> first = idsOf(scene_);
    EXPECT_EQ(first["Shop"], 900001);
    EXPECT_EQ(first["Shop.transform"], 900002);
    EXPECT_EQ(first["Shop.probe"], 900003);
    EXPECT_EQ(first["SpawnPoint.transform"], 900021);
    EXPECT_EQ(first["Quiet.probe"], 900041);

    // A second scene is needed, because loading the same file twice into one scene is refused for
    // its ids.
    Scene other(std::make_shared<VirtualClock>());
    ASSERT_TRUE(SceneFile::Load(other, GoodScene()).ok);
    EXPECT_EQ(idsOf(other), first);
    // Parts without an id in the file get run-time ids, which are negative.
    EXPECT_LT(FindPath(other, "Shop/Unnumbered")->InstanceId(), 0);
    EXPECT_LT(ProbeAt(other, "Shop/Unnumbered")->InstanceId(), 0);
    EXPECT_EQ(other.FindByInstanceId(900011), ProbeAt(other, "Shop/Shelf"));
}

TEST_F(SceneFileTest, AwakeAndOnEnableRunOnlyOnceTheWholeFileIsBound) {
    ASSERT_TRUE(SceneFile::Load(scene_, GoodScene()).ok);
    // Every active, enabled probe woke with its references already bound.
    TestProbe* shop = ProbeAt(scene_, "Shop");
    TestProbe* shelf = ProbeAt(scene_, "Shop/Shelf");
    EXPECT_EQ(shop->awakeCount, 1);
    EXPECT_TRUE(shop->partnerBoundAtAwake);
    EXPECT_TRUE(shop->settingsBoundAtAwake);
    EXPECT_TRUE(shelf->partnerBoundAtAwake);
    // Each component gets Awake and then Enable before the next one starts, with the shop ahead of
    // its child. The last pair comes from a probe whose label is empty, and the probe on the
    // closed object is missing until it is activated.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake shop", "Enable shop", "Awake shelf", "Enable shelf",
                                                   "Awake quiet", "Awake ", "Enable "}));

    // A disabled component wakes but is not enabled; one on an inactive object waits.
    TestProbe* quiet = ProbeAt(scene_, "Shop/Quiet");
    EXPECT_EQ(quiet->awakeCount, 1);
    EXPECT_EQ(quiet->enableCount, 0);
    EXPECT_FALSE(quiet->Enabled());
    GameObject* closed = FindPath(scene_, "Shop/Closed");
    EXPECT_FALSE(closed->ActiveSelf());
    TestProbe* closedProbe = closed->GetComponent<TestProbe>();
    EXPECT_EQ(closedProbe->awakeCount, 0);
    closed->SetActive(true);
    EXPECT_EQ(closedProbe->awakeCount, 1);
    EXPECT_EQ(closedProbe->enableCount, 1);
    // Waking late does not lose the binding, as references on inactive objects are bound during
    // the load too.
    EXPECT_TRUE(closedProbe->partnerBoundAtAwake);
}

// ---- Files that must not load --------------------------------------------------------------

struct BadScene {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within the table.
    const char* name;
    std::string text;
    std::string expectedError;  // the whole message
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const BadScene& bad, std::ostream* out) {
    *out << bad.name;
}

// The last argument of LoadText is just a name for messages, so no file called bad.scene.json has
// to exist.
const std::string kPrefix = "Scene file \"bad.scene.json\": ";

// The fields text is pasted in as it stands and must be a complete JSON value. The default id 11
// is free in the text built by Shop(), which uses 1, 2 and 10.
std::string Probe(const std::string& fields, int id = 11) {
    return R"({"type": "TestProbe", "id": )" + std::to_string(id) + R"(, "fields": )" + fields + "}";
}
// A root "Shop" (id 1) with a child "Shelf" (id 2) that carries the given components.
std::string Shop(const std::string& shelfComponents, const std::string& extraChildren = "") {
    // The extra children are put right behind the shelf's closing brace, so their text has to
    // begin with a comma, as in the Cashbox case. The root's own probe, id 10, is well-formed: it
    // shows that even a good component does not wake when another part of the file fails.
    return R"({"objects": [{"id": 1, "name": "Shop", "components": [)" + Probe(R"({"label": "shop"})", 10) +
           R"(], "children": [{"id": 2, "name": "Shelf", "components": [)" + shelfComponents + "]}" +
           extraChildren + "]}]}";
}

class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, GivesOneClearErrorAndLeavesNothingInTheScene) {
    const BadScene& bad = GetParam();
    // An object made beforehand lets the test tell removing the failed load's parts from emptying
    // the whole scene.
    GameObject* before = scene_.CreateGameObject("Already here");
    LogCapture log;
    SceneLoadResult result = SceneFile::LoadText(scene_, bad.text, "bad.scene.json");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.roots.empty());
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{bad.expectedError}));
    EXPECT_EQ(result.errors, (std::vector<std::string>{bad.expectedError}));
    // Only what was there before the load is left, and no component of the file ever ran.
    EXPECT_EQ(scene_.ObjectCount(), 1u);
    EXPECT_EQ(scene_.RootObjects(), (std::vector<GameObject*>{before}));
    EXPECT_TRUE(Journal().empty());
    // A frame is run as well, since a component left queued might wake only at the next step.
    scene_.Step();
    EXPECT_TRUE(Journal().empty());
}

// Cases differ in the stage that fails. Id 99 belongs to nothing and does not resolve, while id 1
// does resolve, but to the root object instead of a probe, and gives a type error. The malformed
// text has a trailing comma as character 38, so the parser stops at the brace in column 39; that
// wording comes from the JSON library and may change with it. A component id of 10 collides with
// the root's probe, and -4 is refused because ids in a file have to be positive.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadScene{"UnknownComponent", Shop(R"({"type": "NoSuchComponent", "id": 11})"),
                 kPrefix + "object \"Shop/Shelf\" (id 2): unknown component type \"NoSuchComponent\""},
        BadScene{"DanglingReference", Shop(Probe(R"({"partner": 99})")),
                 kPrefix +
                     "object \"Shop/Shelf\" (id 2), field \"TestProbe.partner\": reference to id 99 does not "
                     "resolve"},
        BadScene{"ReferenceOfTheWrongType", Shop(Probe(R"({"partner": 1})")),
                 kPrefix +
                     "object \"Shop/Shelf\" (id 2), field \"TestProbe.partner\": reference to id 1 has the "
                     "wrong type: expected engine::assets_test::TestProbe, found engine::GameObject"},
        BadScene{"DanglingAssetReference", Shop(Probe(R"({"settings": 424242})")),
                 kPrefix +
                     "object \"Shop/Shelf\" (id 2), field \"TestProbe.settings\": reference to asset id "
                     "424242 does not resolve"},
        BadScene{"AssetOfTheWrongType", Shop(Probe(R"({"settings": 900103})")),
                 kPrefix +
                     "object \"Shop/Shelf\" (id 2), field \"TestProbe.settings\": reference to id 900103 has "
                     "the wrong type: expected engine::assets_test::TestSettings, found "
                     "engine::assets_test::TestMarker"},
        BadScene{"FieldOfTheWrongType", Shop(Probe(R"({"count": "three"})")),
                 kPrefix +
                     "object \"Shop/Shelf\" (id 2), field \"TestProbe.count\": expected a number, found a "
                     "string"},
        BadScene{"ListElementOfTheWrongType", Shop(Probe(R"({"numbers": [1, true]})")),
                 kPrefix + "object \"Shop/Shelf\" (id 2), field \"TestProbe.numbers[1]\": expected a number, "
                           "found a boolean"},
        BadScene{"TransformOfTheWrongType",
                 R"({"objects": [{"id": 1, "name": "Shop", "transform": {"position": {"x": "far"}}}]})",
                 kPrefix +
                     "object \"Shop\" (id 1), field \"transform.position.x\": expected a number, found a "
                     "string"},
        BadScene{"MalformedJson", R"({"objects": [{"id": 1, "name": "Shop",}]})",
                 kPrefix +
                     "malformed JSON: [json.exception.parse_error.101] parse error at line 1, column 39: "
                     "syntax error while parsing object key - unexpected '}'; expected string literal"},
        BadScene{"NoObjectList", R"({"object": []})",
                 kPrefix + "expected an object with an \"objects\" array"},
        BadScene{"DuplicateObjectId", Shop(Probe("{}"), R"(, {"id": 2, "name": "Cashbox"})"),
                 kPrefix + "object \"Shop/Cashbox\" (id 2), field \"id\": id 2 is already used by object "
                           "\"Shop/Shelf\""},
        BadScene{"DuplicateComponentId", Shop(Probe("{}", 10)),
                 kPrefix +
                     "object \"Shop/Shelf\" (id 2), field \"components[0].id\": id 10 is already used by "
                     "component TestProbe of object \"Shop\""},
        BadScene{"IdThatIsNotPositive", Shop(Probe("{}", -4)),
                 kPrefix +
                     "object \"Shop/Shelf\" (id 2), field \"components[0].id\": expected a positive integer "
                     "id, found -4"}),
    [](const ::testing::TestParamInfo<BadScene>& param) { return std::string(param.param.name); });

TEST_F(SceneFileTest, IdsAlreadyInTheSceneAreRefused) {
    ASSERT_TRUE(SceneFile::Load(scene_, GoodScene()).ok);
    size_t count = scene_.ObjectCount();
    Journal().clear();
    LogCapture log;
    SceneLoadResult again = SceneFile::Load(scene_, GoodScene());
    EXPECT_FALSE(again.ok);
    // The file carries 12 ids, all of them taken: the message names the first and counts the other
    // 11, instead of one error per id.
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"Scene file \"" + GoodScene().generic_string() +
                                  "\": object \"Shop\" (id 900001), field \"id\": id 900001 is already used "
                                  "in the scene (and 11 more ids of the file)"}));
    EXPECT_EQ(scene_.ObjectCount(), count);
    EXPECT_TRUE(Journal().empty());
    // The first load's objects are untouched.
    EXPECT_EQ(ProbeAt(scene_, "Shop")->partner.Get(), ProbeAt(scene_, "Shop/Shelf"));
}

TEST_F(SceneFileTest, AMissingFileIsOneError) {
    LogCapture log;
    // A file that cannot be read ends the load at once, so no JSON error follows.
    SceneLoadResult result = SceneFile::Load(scene_, TestAssetRoot() / "missing.scene.json");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Scene file \"" +
                                        (TestAssetRoot() / "missing.scene.json").generic_string() +
                                        "\": cannot be read"}));
    EXPECT_EQ(scene_.ObjectCount(), 0u);
}

}  // namespace
}  // namespace engine::assets_test
