/*
 * Exercises object templates from loading to copying. A template comes either from a file through
 * AssetDatabase or from a live object tree through ObjectTemplate::FromPrototype, and
 * Scene::Instantiate then builds a copy of it, optionally under a parent. The tests follow the
 * references inside the copy, since these have to point at the copy's own parts while outside
 * objects and assets stay shared. Awake and enable calls are read back from the Journal, which
 * shows what ran and in which order. Failures are expected as a null result plus exact log texts,
 * with the scene left as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/base/LogCapture.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace engine::assets_test {
namespace {

class ObjectTemplateTest : public AssetTest {
protected:
    std::shared_ptr<ObjectTemplate> Crate() {
        return AssetDatabase::Instance().Load<ObjectTemplate>("Templates/Crate");
    }

    Scene scene_{std::make_shared<VirtualClock>()};
};

// Every id of a copied tree: its objects, transforms and components.
std::set<int> IdsOf(GameObject& root) {
    // Components() also yields the transform, which is why it is not added by hand. Equal ids
    // would collapse in the set, so the expected size of 6 in the caller also proves that no two
    // parts of one copy share an id.
    std::set<int> ids{root.InstanceId()};
    for (const auto& c : root.Components()) ids.insert(c->InstanceId());
    for (Transform* child : root.GetTransform().Children()) {
        std::set<int> below = IdsOf(child->GetGameObject());
        ids.insert(below.begin(), below.end());
    }
    return ids;
}

TEST_F(ObjectTemplateTest, CopiesGetFreshIdsAndTheirOwnInternalReferences) {
    std::shared_ptr<ObjectTemplate> crate = Crate();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->InstanceId(), 900150);
    EXPECT_EQ(crate->RootName(), "Crate");
    GameObject* shelf = scene_.CreateGameObject("Shelf");
    // Moving the parent away from the origin separates local from world pose: the lid sits at
    // local (0, 1, 0), so under the shelf its world position has to be (10, 1, 0).
    shelf->GetTransform().SetPosition({10, 0, 0});

    GameObject* first = scene_.Instantiate(*crate, shelf->transform());
    GameObject* second = scene_.Instantiate(*crate, shelf->transform());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ParentObject(), shelf);
    EXPECT_EQ(second->ParentObject(), shelf);
    EXPECT_EQ(first->Name(), "Crate");

    // Fresh run-time ids: never the template's file ids, never shared between copies.
    std::set<int> firstIds = IdsOf(*first);
    std::set<int> secondIds = IdsOf(*second);
    EXPECT_EQ(firstIds.size(), 6u);  // two objects, each with its transform and a probe
    for (int id : firstIds) {
        // Run-time ids are negative and file ids positive, so the sign alone rules out an id taken
        // over from the template.
        EXPECT_LT(id, 0);
        EXPECT_EQ(secondIds.count(id), 0u);
    }

    for (GameObject* copy : {first, second}) {
        auto* root = copy->GetComponent<TestProbe>();
        GameObject* lid = copy->GetTransform().Find("Lid")->gameObject();
        auto* lidProbe = lid->GetComponent<TestProbe>();
        ASSERT_TRUE(root && lidProbe);
        EXPECT_EQ(root->label, "crate");
        EXPECT_EQ(root->count, 3);
        EXPECT_EQ(root->target.Get(), lid);
        EXPECT_EQ(root->partner.Get(), lidProbe);
        EXPECT_EQ(root->spawnPoint.Get(), lid->transform());
        EXPECT_EQ(lidProbe->partner.Get(), root);
        EXPECT_EQ(lidProbe->target.Get(), copy);
        // The local pose of the template under the new parent.
        EXPECT_EQ(lid->GetTransform().Position(), (Vector3{10, 1, 0}));
        // Assets are shared, not copied.
        EXPECT_EQ(root->settings.Shared(),
                  AssetDatabase::Instance().Load<TestSettings>("Config/TestSettings"));
        // Awake ran once the copy was whole.
        EXPECT_EQ(root->awakeCount, 1);
        // The two probes refer to each other, so no waking order could satisfy both flags if
        // binding happened one component at a time. All references have to be bound before the
        // first Awake.
        EXPECT_TRUE(root->partnerBoundAtAwake);
        EXPECT_TRUE(lidProbe->partnerBoundAtAwake);
    }
}

TEST_F(ObjectTemplateTest, CopiesAreIndependentOfEachOther) {
    std::shared_ptr<ObjectTemplate> crate = Crate();
    ASSERT_NE(crate, nullptr);
    GameObject* first = scene_.Instantiate(*crate);
    GameObject* second = scene_.Instantiate(*crate);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ParentObject(), nullptr);
    // The first copy is changed in three ways: a field, a pose and a destroyed child. The second
    // copy then shows whether siblings share state, and the third, made afterwards, whether the
    // template itself was touched.
    first->GetComponent<TestProbe>()->count = 99;
    first->GetTransform().Find("Lid")->SetLocalPosition({0, 5, 0});
    scene_.DestroyImmediate(first->GetTransform().Find("Lid")->gameObject());

    GameObject* third = scene_.Instantiate(*crate);
    for (GameObject* copy : {second, third}) {
        auto* root = copy->GetComponent<TestProbe>();
        EXPECT_EQ(root->count, 3);
        EXPECT_TRUE(root->partner.IsAlive());
        EXPECT_EQ(copy->GetTransform().Find("Lid")->LocalPosition(), (Vector3{0, 1, 0}));
    }
    // The partner was the lid's probe, so destroying the lid took its component along, and the
    // reference notices instead of dangling.
    EXPECT_TRUE(first->GetComponent<TestProbe>()->partner.IsDead());
}

TEST_F(ObjectTemplateTest, ACopyNeedsALiveParentOfTheSameScene) {
    std::shared_ptr<ObjectTemplate> crate = Crate();
    ASSERT_NE(crate, nullptr);
    Scene other(std::make_shared<VirtualClock>());
    GameObject* foreign = other.CreateGameObject("Foreign");
    GameObject* doomed = scene_.CreateGameObject("Doomed");
    scene_.Destroy(doomed);  // deferred: still in memory, already dead
    std::string error = "Template file \"" + (TestAssetRoot() / "Templates/Crate.template.json").generic_string() +
                        "\": the parent \"";
    LogCapture log;
    EXPECT_EQ(scene_.Instantiate(*crate, foreign->transform()), nullptr);
    EXPECT_EQ(scene_.Instantiate(*crate, doomed->transform()), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{error + "Foreign\" is destroyed or belongs to another scene",
                                        error + "Doomed\" is destroyed or belongs to another scene"}));
    // Each scene still counts just its own parent object. Doomed is included because its
    // destruction is deferred, so a count of 1 means that the refused copies left nothing.
    EXPECT_EQ(scene_.ObjectCount(), 1u);
    EXPECT_EQ(other.ObjectCount(), 1u);
}

TEST_F(ObjectTemplateTest, FromPrototypeSnapshotsTheTreeAsItIsNow) {
    auto settings = std::make_shared<TestSettings>();  // made in code: no file, a run-time id
    settings->capacity = 40;
    GameObject* outsider = scene_.CreateGameObject("Outsider");

    // Two probes on different objects, plus an object outside the tree, give the snapshot the
    // three kinds of reference it must tell apart: internal, external and asset.
    GameObject* prototype = scene_.CreateGameObject("Customer");
    prototype->SetTag("Npc");
    prototype->SetLayer(3);
    GameObject* hand = scene_.CreateGameObject("Hand", prototype->transform());
    hand->GetTransform().SetLocalPosition({0.5f, 1, 0});
    GameObject* bag = scene_.CreateGameObject("Bag", prototype->transform());
    bag->SetActive(false);
    auto* body = prototype->AddComponent<TestProbe>();
    body->label = "body";
    body->numbers = {4, 5};
    body->target = Ref<GameObject>(outsider);
    body->spawnPoint = Ref<Transform>(hand->transform());
    body->settings = AssetRef<TestSettings>(settings);
    auto* handProbe = hand->AddComponent<TestProbe>();
    handProbe->label = "hand";
    handProbe->partner = Ref<TestProbe>(body);
    handProbe->SetEnabled(false);
    // Set last because the two probes point at each other and handProbe has to exist first.
    body->partner = Ref<TestProbe>(handProbe);

    std::shared_ptr<ObjectTemplate> snapshot = ObjectTemplate::FromPrototype(*prototype);
    ASSERT_NE(snapshot, nullptr);
    // Later changes to the prototype do not reach the template.
    body->label = "changed";
    hand->GetTransform().SetLocalPosition({9, 9, 9});

    // Drops what the prototype's own probes may have logged, so the list compared below belongs to
    // the copy alone.
    Journal().clear();
    GameObject* copy = scene_.Instantiate(*snapshot);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prototype);
    EXPECT_EQ(copy->Name(), "Customer");
    EXPECT_EQ(copy->Tag(), "Npc");
    EXPECT_EQ(copy->Layer(), 3);
    GameObject* copyHand = copy->GetTransform().Find("Hand")->gameObject();
    GameObject* copyBag = copy->GetTransform().Find("Bag")->gameObject();
    EXPECT_FALSE(copyBag->ActiveSelf());
    EXPECT_EQ(copyHand->GetTransform().LocalPosition(), (Vector3{0.5f, 1, 0}));

    auto* copyBody = copy->GetComponent<TestProbe>();
    auto* copyHandProbe = copyHand->GetComponent<TestProbe>();
    EXPECT_EQ(copyBody->label, "body");
    EXPECT_EQ(copyBody->numbers, (std::vector<int>{4, 5}));
    // Inside the tree: the copy's own parts. Outside: the same object. Assets: the same asset.
    EXPECT_EQ(copyBody->partner.Get(), copyHandProbe);
    EXPECT_EQ(copyHandProbe->partner.Get(), copyBody);
    EXPECT_EQ(copyBody->spawnPoint.Get(), copyHand->transform());
    EXPECT_EQ(copyBody->target.Get(), outsider);
    // Compares pointers, not values: a duplicate with capacity 40 would not pass.
    EXPECT_EQ(copyBody->settings.Get(), settings.get());
    EXPECT_FALSE(copyHandProbe->Enabled());
    // The label reads "body" although the prototype now says "changed", so fields were filled from
    // the snapshot before Awake. The hand's probe is disabled, so it wakes without an Enable
    // entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake body", "Enable body", "Awake hand"}));

    // An outside target destroyed since leaves the copies' field empty rather than failing.
    scene_.DestroyImmediate(outsider);
    GameObject* late = scene_.Instantiate(*snapshot);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->GetComponent<TestProbe>()->target.IsEmpty());
}

TEST_F(ObjectTemplateTest, FromPrototypeRefusesComponentsWithoutARegisteredName) {
    GameObject* prototype = scene_.CreateGameObject("Odd");
    prototype->AddComponent<TestProbe>();
    GameObject* child = scene_.CreateGameObject("Part", prototype->transform());
    // The offending component sits on the child, below a root that could be stored, so looking at
    // the root alone is not enough to accept a prototype. The message then gives the path
    // Odd/Part.
    child->AddComponent<UnregisteredProbe>();
    LogCapture log;
    EXPECT_EQ(ObjectTemplate::FromPrototype(*prototype), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Template of prototype \"Odd\": object \"Odd/Part\" (id " +
                                        std::to_string(child->InstanceId()) +
                                        "): component type engine::assets_test::UnregisteredProbe is not "
                                        "registered by name"}));
}

TEST_F(ObjectTemplateTest, ACopyWhoseFieldsDoNotFitLeavesNothingBehind) {
    ScratchFolder folder;
    folder.Write("Broken.template.json",
                 R"({"type": "ObjectTemplate", "id": 5, "object": {"id": 1, "name": "Broken",
        "components": [{"type": "TestProbe", "id": 2, "fields": {"flag": 1}}],
        "children": [{"id": 3, "name": "Inner", "components": [{"type": "TestProbe", "fields": {"partner": 8}}]}]}})");
    // From here on names resolve inside the scratch folder, so "Broken" finds
    // Broken.template.json.
    AssetDatabase::Instance().SetRoot(folder.Path());
    // The file's shape is right; its fields are checked when components read them.
    std::shared_ptr<ObjectTemplate> broken = AssetDatabase::Instance().Load<ObjectTemplate>("Broken");
    ASSERT_NE(broken, nullptr);

    GameObject* parent = scene_.CreateGameObject("Parent");
    LogCapture log;
    // Two faults lie in the file: flag is the number 1 where a boolean is needed, and partner
    // names id 8, while the objects and the first probe use 1, 2 and 3. Both are reported by one
    // call, so reading goes on after the first error.
    EXPECT_EQ(scene_.Instantiate(*broken, parent->transform()), nullptr);
    std::string source =
        "Template file \"" + (folder.Path() / "Broken.template.json").generic_string() + "\"";
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            source +
                ": object \"Broken\" (id 1), field \"TestProbe.flag\": expected a boolean, found a number",
            source +
                ": object \"Broken/Inner\" (id 3), field \"TestProbe.partner\": reference to id 8 does not "
                "resolve"}));
    // The one remaining object is the parent. Together with the empty Journal this means that the
    // failed copy was given up before any of its components woke.
    EXPECT_EQ(scene_.ObjectCount(), 1u);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ObjectTemplateTest, TemplateFilesAreCheckedWhenLoaded) {
    ScratchFolder folder;
    // Each file has a single fault, so each load must log exactly one message: no root object, an
    // unregistered component type, and an asset type that does not match the .template.json
    // ending.
    folder.Write("NoObject.template.json", R"({"type": "ObjectTemplate", "id": 5})");
    folder.Write(
        "Unknown.template.json",
        R"({"type": "ObjectTemplate", "id": 6, "object": {"name": "U", "components": [{"type": "Nope"}]}})");
    folder.Write("Mistyped.template.json", R"({"type": "TestSettings", "id": 7, "fields": {}})");
    AssetDatabase::Instance().SetRoot(folder.Path());
    auto file = [&](const char* name) { return (folder.Path() / name).generic_string(); };
    struct Case {
        const char* path;
        std::string error;
    } cases[] = {
        {"NoObject", "Template file \"" + file("NoObject.template.json") +
                         "\": expected the template's root object in \"object\""},
        {"Unknown", "Template file \"" + file("Unknown.template.json") +
                        "\": object \"U\": unknown component type \"Nope\""},
        {"Mistyped",
         "Asset file \"" + file("Mistyped.template.json") +
             "\": a template file holds an asset of type \"ObjectTemplate\", not \"TestSettings\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture per case keeps the messages of earlier cases out of the comparison.
        LogCapture log;
        EXPECT_EQ(AssetDatabase::Instance().Load(c.path), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{c.error}));
    }
}

}  // namespace
}  // namespace engine::assets_test
