/*
 * Checks the game's own assets instead of prototypes made in code. The fixture loads the pool's
 * configuration from the asset folder, and the tests instantiate its templates in a scene with a
 * small baked floor. One test holds the wizards and goods against the limits of the capacity
 * upgrade, so that a change to either asset shows up; the other fires a wizard's animator events
 * and reads the pose that results. The asset database and the MC registry are shared by the
 * process, so the fixture empties both when it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/animation/AnimationRegistration.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/ProceduralWalk.h"
#include "engine/render/RenderRegistration.h"
#include "engine/testing/SceneHarness.h"
#include "game/customers/CustomersRegistration.h"
#include "game/customers/Npc.h"
#include "game/customers/NpcAnimatorBehaviour.h"
#include "game/player/InteractionComponents.h"
#include "game/ui/UiComponents.h"
#include "game/upgrades/NpcCapacityUpgrade.h"
#include "game/upgrades/UpgradesRegistration.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/zones/ZonesRegistration.h"

using namespace engine;
using namespace magicshop;

namespace {

// The game's own asset folder: the pool's configuration and the templates it names.
class CustomerTemplates : public ::testing::Test {
protected:
    // Types are registered before any asset is loaded, because the templates are made of these
    // components. A new component in a pooled template needs its registration added here.
    CustomerTemplates() {
        MC::RemoveInstance();
        RegisterEngineComponents();
        RegisterPhysicsComponents();
        RegisterNavigationComponents();
        RegisterAnimationTypes();
        RegisterRenderComponents();
        RegisterPoolTypes();
        RegisterResourceTypes();
        RegisterZoneComponents();
        RegisterInteractionComponents();
        RegisterUiComponents();
        RegisterUpgradesComponents();
        RegisterCustomerComponents();
        // The root comes from the build's source directory, so the test finds the assets whatever
        // folder it is run from. It must be set before the first Load.
        AssetDatabase::Instance().SetRoot(std::filesystem::path(MAGICSHOP_SOURCE_DIR) / "assets");
        h.GetScene().MakeActive();
        // The pose test depends on this system, as it expects the animator to change state when
        // the harness steps.
        h.GetScene().AddSystem<AnimationSystem>();
        h.GetScene().CreateGameObject("Floor")->AddComponent<NavMeshSurface>()->SetSize({20, 0, 20});
        NavigationSystem::Of(h.GetScene()).BuildNavMesh(h.GetScene());
        // A constructor cannot use the fatal assertions of GoogleTest, so whether the load worked
        // is checked in the test body, before TemplateOf walks the list.
        pool = AssetDatabase::Instance().Load<PooledObjectsInfo>("ObjectPooler/PooledObjectsInfoAsset");
    }
    // Runs while the scene member still exists. Clearing both lets the next test load its assets
    // and fill its registry from nothing.
    ~CustomerTemplates() override {
        AssetDatabase::Instance().Clear();
        MC::RemoveInstance();
    }

    // The first entry of the kind wins. A missing kind gives null rather than a failure here, so
    // the caller can report which one it was.
    std::shared_ptr<ObjectTemplate> TemplateOf(PooledObjectType kind) const {
        for (const ObjectInfo& info : pool->list)
            if (info.type == kind) return info.objectTemplate.Shared();
        return nullptr;
    }

    SceneHarness h{0.02f};
    std::shared_ptr<PooledObjectsInfo> pool;
};

}  // namespace

TEST_F(CustomerTemplates, EveryWizardOfThePoolIsACustomerWhoCanCarryTheLargestList) {
    ASSERT_NE(pool, nullptr);
    auto capacity = AssetDatabase::Instance().Load<NpcCapacityUpgrade>("Upgrades/NpcCapacityUpgrade");
    ASSERT_NE(capacity, nullptr);
    int largestList = 0;
    int largestCrowd = 0;
    for (const auto& [lvl, data] : capacity->lvlDatas) {
        // The largest list a level allows is its highest count per kind times its number of kinds:
        // 3 items of each of 2 kinds would need room for 6. The maximum over all levels is taken
        // because the same wizard has to serve each of them.
        largestList = std::max(largestList, data.attachedConfig->maxResourcesAmount *
                                                data.attachedConfig->maxNeededResourcesTypesAmount);
        largestCrowd = std::max(largestCrowd, data.attachedConfig->maxNpcCount);
    }
    for (PooledObjectType kind : {PooledObjectType::NpcWizardBlue, PooledObjectType::NpcWizardGreen,
                                  PooledObjectType::NpcWizardRed, PooledObjectType::NpcWizardYellow}) {
        SCOPED_TRACE(PooledObjectTypeName(kind));
        std::shared_ptr<ObjectTemplate> wizard = TemplateOf(kind);
        ASSERT_NE(wizard, nullptr);
        GameObject* object = h.GetScene().Instantiate(*wizard);
        ASSERT_NE(object, nullptr);
        Npc* npc = object->GetComponent<Npc>();
        ASSERT_NE(npc, nullptr);
        EXPECT_NE(npc->Agent(), nullptr);
        EXPECT_NE(npc->Backpack(), nullptr);
        EXPECT_NE(npc->popup.Get(), nullptr);
        EXPECT_GE(npc->CarryCapacity(), largestList) << "the biggest list of the upgrade's levels fits";
        EXPECT_FALSE(npc->paymentResourceType.Value().empty());
        // Transaction models are looked up by resource kind, so a payment kind named like a
        // shelf's goods could not be told apart from them.
        for (const char* shelfKind : {"MagicPotion", "MagicBook"})
            EXPECT_NE(npc->paymentResourceType.Value(), shelfKind) << "the payment kind is no shelf's kind";
        EXPECT_NE(object->GetComponentInChildren<ProceduralWalk>(), nullptr);
    }
    // Boxes and the goods of the shelves are pooled items of their kind.
    for (PooledObjectType kind : {PooledObjectType::MagicPotion, PooledObjectType::MagicBook,
                                  PooledObjectType::ResourcesBag}) {
        std::shared_ptr<ObjectTemplate> item = TemplateOf(kind);
        ASSERT_NE(item, nullptr) << PooledObjectTypeName(kind);
        Resource* resource = h.GetScene().Instantiate(*item)->GetComponent<Resource>();
        ASSERT_NE(resource, nullptr) << PooledObjectTypeName(kind);
        // The resource's text and the name of the pool kind have to agree, so MagicPotion in the
        // pool must hold an item of type MagicPotion.
        EXPECT_EQ(resource->Type().Value(), PooledObjectTypeName(kind));
    }
    EXPECT_NE(TemplateOf(PooledObjectType::MagicCoin), nullptr);
    // Also fails if the upgrade has no levels: both maxima would then still be 0, and the capacity
    // check above would have passed without comparing anything.
    EXPECT_GE(largestCrowd, 1);
}

TEST_F(CustomerTemplates, TheAnimatorBridgeTurnsWalkingCarryingAndGreetingIntoTheWizardsPose) {
    GameObject* object = h.GetScene().Instantiate(*TemplateOf(PooledObjectType::NpcWizardRed));
    object->SetActive(true);
    Npc* npc = object->GetComponent<Npc>();
    npc->Setup();
    // An uneven value, so that finding it in the animator shows it was passed on from the
    // customer.
    npc->speedMultiplier = 1.25f;
    h.StepFrames(2);  // the animator enters its idle state, its behaviour finds the customer
    Animator* animator = object->GetComponentInChildren<Animator>();
    ProceduralWalk* walk = object->GetComponentInChildren<ProceduralWalk>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(animator->GetFloat("SpeedMultiplier"), 1.25f) << "sent every frame";

    // The events are fired by hand and the agent never walks, so this covers the way from event to
    // pose and nothing of the navigation.
    npc->AnimatorEvents()->StartMovementCallbackInvoke();
    // Five frames are 0.1 s. The blend is allowed to be a little short of full by then, whereas
    // after the stop it must be exactly 0 within two frames.
    h.StepFrames(5);
    EXPECT_TRUE(animator->GetBool("IsMove"));
    EXPECT_GT(walk->Blend(), 0.9f) << "the procedural walk bobs while the customer walks";
    EXPECT_GT(walk->Phase(), 0);
    npc->AnimatorEvents()->StopMovementCallbackInvoke();
    h.StepFrames(2);
    EXPECT_FALSE(animator->GetBool("IsMove"));
    EXPECT_FLOAT_EQ(walk->Blend(), 0);

    int hand = animator->GetLayerIndex("HandLayer");
    // A layer that is not found gives a negative index, which must not reach the weight calls
    // below.
    ASSERT_GE(hand, 0);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(hand), 0);
    // No frame is stepped before the checks: the flag and the layer's weight have to change within
    // the call itself.
    npc->AnimatorEvents()->ChangeTransferState(true);
    EXPECT_TRUE(animator->GetBool("IsTransfer"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(hand), 1);

    npc->AnimatorEvents()->GreetingCallbackInvoke();
    // Unlike carrying, the greeting is a change of state, which the animator makes when it is next
    // updated.
    h.Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Greeting"), true);
}
