/*
 * Tests scene files that place copies of a template, each with its own idBase. The id of a placed
 * part is that base plus its local id in the template, so parts can be named from elsewhere in the
 * file and keep their ids from one load to the next. References inside the template are shifted by
 * the same base, while fields given in "set" hold ids as the scene file sees them. Bad placements
 * give one error and an empty scene, and template files themselves may not hold placements.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/SceneFile.h"
#include "engine/base/LogCapture.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace engine::assets_test {
namespace {

// Templates/Crate: Crate (local id 1) with a probe (2) whose target and spawn point are its Lid
// (3) and whose partner is the Lid's probe (4); the Lid's probe points back at 2 and at the Crate.
class TemplatePlacementTest : public AssetTest {
protected:
    // Takes the inside of the object list: one or more JSON objects with commas between them but
    // without the brackets.
    SceneLoadResult Load(const std::string& objects) {
        return SceneFile::LoadText(scene_, R"({"objects": [)" + objects + "]}", "placed.scene.json");
    }

    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>();
    Scene scene_{clock_};
};

// Books turns its partner to 2004, which is base 2000 plus local id 4: the lid's probe of Potions,
// placed further down in the file. The sign's partner 1002 is the Books probe in the same way. Ids
// 50, 51, 60 and 61 are plain ids of the file and clash with neither copy.
const std::string kTwoCrates = R"(
    {"id": 50, "name": "Shop", "components": [{"type": "TestProbe", "id": 51, "fields": {"label": "shop"}}],
     "children": [
       {"place": "Templates/Crate", "idBase": 1000, "name": "Books",
        "transform": {"position": {"x": 4, "y": 0, "z": 0}},
        "set": [{"component": "TestProbe", "fields": {"label": "books", "partner": 2004}},
                {"object": "Lid", "component": "TestProbe", "fields": {"count": 9}}],
        "children": [{"id": 60, "name": "Sign", "components": [{"type": "TestProbe", "id": 61,
                      "fields": {"label": "sign", "partner": 1002, "target": 50}}]}]},
       {"place": "Templates/Crate", "idBase": 2000, "name": "Potions",
        "set": [{"object": "Lid", "active": false}]}]})";

TEST_F(TemplatePlacementTest, EveryPartGetsItsBasePlusLocalIdInEveryLoad) {
    for (int run = 0; run < 2; ++run) {
        // Each run needs a scene of its own, as the same ids would clash in one scene.
        Scene scene(clock_);
        ASSERT_TRUE(SceneFile::LoadText(scene, R"({"objects": [)" + kTwoCrates + "]}", "placed.scene.json").ok);
        GameObject* books = FindPath(scene, "Shop/Books");
        GameObject* potionsLid = FindPath(scene, "Shop/Potions/Lid");
        ASSERT_TRUE(books && potionsLid);
        // Base 1000 plus local ids 1 to 4 gives 1001 to 1004, and base 2000 gives 2001 to 2004.
        // The placement's name has no part in it.
        EXPECT_EQ(books->InstanceId(), 1001);
        EXPECT_EQ(ProbeAt(scene, "Shop/Books")->InstanceId(), 1002);
        EXPECT_EQ(FindPath(scene, "Shop/Books/Lid")->InstanceId(), 1003);
        EXPECT_EQ(ProbeAt(scene, "Shop/Books/Lid")->InstanceId(), 1004);
        EXPECT_EQ(FindPath(scene, "Shop/Potions")->InstanceId(), 2001);
        EXPECT_EQ(potionsLid->InstanceId(), 2003);
        EXPECT_EQ(ProbeAt(scene, "Shop/Potions/Lid")->InstanceId(), 2004);
    }
}

TEST_F(TemplatePlacementTest, TemplateReferencesStayInsideTheirCopyAndOverridesNameTheFile) {
    ASSERT_TRUE(Load(kTwoCrates).ok);
    TestProbe* books = ProbeAt(scene_, "Shop/Books");
    TestProbe* booksLid = ProbeAt(scene_, "Shop/Books/Lid");
    TestProbe* potions = ProbeAt(scene_, "Shop/Potions");
    TestProbe* potionsLid = ProbeAt(scene_, "Shop/Potions/Lid");
    ASSERT_TRUE(books && booksLid && potions && potionsLid);

    // The template's own references, shifted into each copy.
    EXPECT_EQ(books->target.Get(), FindPath(scene_, "Shop/Books/Lid"));
    EXPECT_EQ(booksLid->partner.Get(), books);
    EXPECT_EQ(booksLid->target.Get(), FindPath(scene_, "Shop/Books"));
    // Potions leaves its root probe alone, so the template's partner 4 becomes 2004. Books ends up
    // with the same partner, but through its override.
    EXPECT_EQ(potions->partner.Get(), potionsLid);
    EXPECT_EQ(potionsLid->partner.Get(), potions);
    EXPECT_EQ(potions->spawnPoint.Get(), FindPath(scene_, "Shop/Potions/Lid")->transform());
    // Asset references are not shifted.
    EXPECT_TRUE(books->settings && potions->settings);
    // Shifting the asset's id by 1000 and 2000 would look for two different assets; both copies
    // have to show the same one.
    EXPECT_EQ(books->settings.Get(), potions->settings.Get());

    // An overridden field holds an id of the file as written: the other copy's lid probe.
    EXPECT_EQ(books->partner.Get(), potionsLid);
    EXPECT_EQ(books->label, "books");
    EXPECT_EQ(books->count, 3);  // fields that are not overridden keep the template's values
    EXPECT_EQ(booksLid->count, 9);
    // Overrides work field by field: count changed to 9, the label next to it did not.
    EXPECT_EQ(booksLid->label, "lid");
    EXPECT_EQ(potions->label, "crate");
    EXPECT_FALSE(FindPath(scene_, "Shop/Potions/Lid")->ActiveSelf());
    // Closing the lid of Potions must not reach Books, as the override belongs to the placement
    // and not to the shared template.
    EXPECT_TRUE(FindPath(scene_, "Shop/Books/Lid")->ActiveSelf());

    // The placement's pose replaces the root's; extra children are the file's own objects.
    EXPECT_NEAR(FindPath(scene_, "Shop/Books")->GetTransform().Position().x, 4.0f, 1e-5f);
    // Only the root's pose comes from the placement. The lid keeps its local height of 1 from the
    // template.
    EXPECT_NEAR(FindPath(scene_, "Shop/Books/Lid")->GetTransform().Position().y, 1.0f, 1e-5f);
    TestProbe* sign = ProbeAt(scene_, "Shop/Books/Sign");
    ASSERT_NE(sign, nullptr);
    // An object added under a placement keeps its id as written, without the base.
    EXPECT_EQ(sign->InstanceId(), 61);
    EXPECT_EQ(sign->partner.Get(), books);
    EXPECT_EQ(sign->target.Get(), FindPath(scene_, "Shop"));
}

struct BadPlacement {
    const char* name;
    std::string objects;
    std::string expectedError;  // the whole message
};

void PrintTo(const BadPlacement& bad, std::ostream* out) {
    *out << bad.name;
}

const std::string kPlacedPrefix = "Scene file \"placed.scene.json\": ";

// Extends the plain fixture, so Load() and scene_ serve the parameterised cases too.
class BadPlacementTest : public TemplatePlacementTest, public ::testing::WithParamInterface<BadPlacement> {};

TEST_P(BadPlacementTest, GivesOneClearErrorAndLeavesNothingInTheScene) {
    const BadPlacement& bad = GetParam();
    LogCapture log;
    SceneLoadResult result = Load(bad.objects);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors, (std::vector<std::string>{bad.expectedError}));
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{bad.expectedError}));
    EXPECT_EQ(scene_.ObjectCount(), 0u);
    EXPECT_TRUE(Journal().empty());
}

// The Crate has four ids, so two placements on base 1000 clash on 1001 to 1004: the message names
// 1001 and counts the 3 others. With the Cashbox at 1003 just one id clashes, so that count is
// left out. A placement without a "name" is called by its template path while the placement itself
// is checked, and by the template's root name, Crate, once its id is known.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPlacementTest,
    ::testing::Values(
        BadPlacement{"NoIdBase", R"({"place": "Templates/Crate", "name": "Books"})",
                     kPlacedPrefix + "object \"Books\", field \"idBase\": a placed template needs a positive "
                               "\"idBase\" for its stable ids"},
        BadPlacement{"UnknownTemplate", R"({"place": "Templates/Barrel", "idBase": 1000})",
                     kPlacedPrefix + "object \"Templates/Barrel\", field \"place\": no object template "
                               "\"Templates/Barrel\" in the asset folder"},
        BadPlacement{"TwoPlacementsOnOneBase",
                     R"({"place": "Templates/Crate", "idBase": 1000, "name": "A"},
                        {"place": "Templates/Crate", "idBase": 1000, "name": "B"})",
                     kPlacedPrefix + "object \"B\" (id 1001), field \"idBase\": id 1001 (local id 1 of template "
                               "\"Templates/Crate\") is already used by object \"A\" (placed from "
                               "\"Templates/Crate\") (and 3 more ids of the placement)"},
        BadPlacement{"BaseMeetsAnObjectOfTheFile",
                     R"({"id": 1003, "name": "Cashbox"}, {"place": "Templates/Crate", "idBase": 1000, "name": "A"})",
                     kPlacedPrefix + "object \"A/Lid\" (id 1003), field \"idBase\": id 1003 (local id 3 of template "
                               "\"Templates/Crate\") is already used by object \"Cashbox\""},
        BadPlacement{"OverrideOfAMissingObject",
                     R"({"place": "Templates/Crate", "idBase": 1000, "set": [{"object": "Hinge", "active": false}]})",
                     kPlacedPrefix + "object \"Crate\" (id 1001), field \"set[0].object\": the template has no object "
                               "\"Hinge\""},
        BadPlacement{"OverrideOfAMissingComponent",
                     R"({"place": "Templates/Crate", "idBase": 1000,
                         "set": [{"object": "Lid", "component": "BoxCollider", "fields": {}}]})",
                     kPlacedPrefix + "object \"Crate\" (id 1001), field \"set[0].component\": the template's object "
                               "\"Lid\" has no component BoxCollider"},
        BadPlacement{"OverrideOfTheWrongType",
                     R"({"place": "Templates/Crate", "idBase": 1000,
                         "set": [{"component": "TestProbe", "fields": {"count": "many"}}]})",
                     kPlacedPrefix + "object \"Crate\" (id 1001), field \"TestProbe.count\": expected a number, found a "
                               "string"},
        BadPlacement{"UnknownMember", R"({"place": "Templates/Crate", "idBase": 1000, "components": []})",
                     kPlacedPrefix + "object \"Templates/Crate\", field \"components\": a placement takes only "
                               "\"place\", \"idBase\", \"name\", \"active\", \"transform\", \"set\" and "
                               "\"children\""}),
    [](const ::testing::TestParamInfo<BadPlacement>& param) { return std::string(param.param.name); });

TEST_F(TemplatePlacementTest, TemplateFilesCannotPlaceTemplates) {
    LogCapture log;
    // The refusal comes when the template is loaded, before a scene is involved. The nested
    // placement is named by its path below the root, CrateStack/Inner.
    EXPECT_EQ(AssetDatabase::Instance().Load<ObjectTemplate>("Templates/CrateStack"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Template file \"" +
                                        (TestAssetRoot() / "Templates/CrateStack.template.json").generic_string() +
                                        "\": object \"CrateStack/Inner\", field \"place\": a template file cannot "
                                        "place another template; place both in the scene file"}));
}

}  // namespace
}  // namespace engine::assets_test
