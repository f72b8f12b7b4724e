/*
 * Covers the shared registry that MC hands out, and the component whose flags decide whether its
 * destruction drops the registry and whether its object is kept on load. The registry is shared
 * state that outlives a test, so the fixture removes it before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RegistryFixtures.h"
#include "core/registry/MC.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace magicshop;
using namespace registry_test;

namespace {

class MCTest : public ::testing::Test {
protected:
    void SetUp() override { MC::RemoveInstance(); }
    void TearDown() override { MC::RemoveInstance(); }
};

TEST_F(MCTest, TheRegistryIsMadeOnFirstUseAndShared) {
    const std::shared_ptr<IMediator>& first = MC::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MC::Instance().get(), first.get());
    Caller caller;
    MC::Instance()->Add<Service>(std::make_shared<Service>(4), SetMode::None);
    std::shared_ptr<Service> found;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(&caller, found));
    EXPECT_EQ(found->id, 4);
}

TEST_F(MCTest, DestroyingTheComponentDropsTheRegistryOnlyWhenAsked) {
    engine::SceneHarness harness;
    Caller caller;
    for (bool remove : {false, true}) {
        // Forced, because the first pass leaves its service registered and a plain registration
        // would be refused in the second.
        MC::Instance()->Add<Service>(std::make_shared<Service>(), SetMode::Force);
        IMediator* before = MC::Instance().get();
        auto* mc = harness.GetScene().CreateGameObject("MC")->AddComponent<MC>();
        mc->removeMediatorOnDestroy = remove;
        harness.GetScene().Destroy(mc->gameObject());
        harness.Step();
        std::shared_ptr<Service> found;
        // When the registry was dropped, Instance() makes a new, empty one here, so the lookup
        // finds nothing.
        bool stillThere = MC::Instance()->GetSingleComponent(&caller, found, false);
        EXPECT_EQ(stillThere, !remove);
        EXPECT_EQ(MC::Instance().get() == before, !remove);
    }
}

TEST_F(MCTest, PersistAcrossScenesKeepsItsObject) {
    engine::SceneHarness harness;
    for (bool persist : {false, true}) {
        engine::GameObject* object = harness.GetScene().CreateGameObject("MC");
        // Kept inactive until the flag is set, so that the component wakes with its final value.
        object->SetActive(false);
        object->AddComponent<MC>()->persistAcrossScenes = persist;
        object->SetActive(true);
        EXPECT_EQ(object->IsKeptOnLoad(), persist);
    }
}

}  // namespace
