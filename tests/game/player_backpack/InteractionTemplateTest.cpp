/*
 * Checks that a carrier turned into a template and instantiated again works on its own. The
 * prototype is filled with settings and references to its own backpack, copied through
 * ObjectTemplate, and the copy is compared field by field. Init is called on the copy last, to
 * show that the copied parts also join up.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "game/player/BackpackHandsEffect.h"
#include "game/player/PlayerStorageInteracter.h"
#include "game/player/StorageSenderInteractZone.h"
#include "tests/game/player_backpack/BackpackFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::backpack_test;

// A carrier made from a template keeps every editor setting, and its references point into the copy.
TEST(InteractionComponents, ACarrierCopiedFromATemplateKeepsItsSettingsAndInnerReferences) {
    BackpackScene s;
    PlayerBackpack* backpack = s.Backpack<PlayerBackpack>();
    backpack->jumpDuration = 0.3f;
    backpack->rotateSpeed = 45;
    backpack->resourcesOffsetPreferences.Set(ResourceType("Potion"), {0, 0.25f, 0});
    GameObject& carrier = backpack->GetGameObject();
    auto* interacter = carrier.AddComponent<PlayerStorageInteracter>();
    // This reference and the two below point inside the prototype, so the copy must redirect them
    // to its own backpack; otherwise it would work on the prototype's items.
    interacter->storageZone.Reset(backpack);
    interacter->capacity = 6;
    interacter->requiredStayingTime = 0.4f;
    interacter->paymentConfig.Reset(Cadence(0.5f, 0.05f, 0.2f));
    auto* hands = carrier.AddComponent<BackpackHandsEffect>();
    hands->backpack.Reset(backpack);
    auto* zone = carrier.AddComponent<StorageSenderInteractZone>();
    zone->storageZone.Reset(backpack);

    std::shared_ptr<ObjectTemplate> carrierTemplate = ObjectTemplate::FromPrototype(carrier);
    ASSERT_NE(carrierTemplate, nullptr);
    GameObject* copy = s.GetScene().Instantiate(*carrierTemplate);
    ASSERT_NE(copy, nullptr);
    auto* copiedBackpack = copy->GetComponent<PlayerBackpack>();
    auto* copiedInteracter = copy->GetComponent<PlayerStorageInteracter>();
    ASSERT_NE(copiedBackpack, nullptr);
    ASSERT_NE(copiedInteracter, nullptr);
    EXPECT_FLOAT_EQ(copiedBackpack->jumpDuration, 0.3f);
    EXPECT_FLOAT_EQ(copiedBackpack->rotateSpeed, 45);
    // The slot template lies outside the copied object, so this reference has to stay the same.
    EXPECT_EQ(copiedBackpack->backpackSlotTemplate.Get(), s.slotTemplate.get());
    const Vector3* offset = copiedBackpack->resourcesOffsetPreferences.Find(ResourceType("Potion"));
    ASSERT_NE(offset, nullptr);
    EXPECT_FLOAT_EQ(offset->y, 0.25f);
    EXPECT_EQ(copiedBackpack->Anchor(), copy->GetTransform().Find("Anchor"));
    EXPECT_EQ(copiedInteracter->storageZone.Get(), copiedBackpack);
    EXPECT_EQ(copiedInteracter->capacity, 6);
    EXPECT_FLOAT_EQ(copiedInteracter->requiredStayingTime, 0.4f);
    // Two items bring the wait to 0.5 - 2 * 0.05 = 0.4 s, above the minimum of 0.2 s, so the
    // payment config came along.
    EXPECT_FLOAT_EQ(copiedInteracter->CalculateCooldown(2), 0.4f);
    EXPECT_EQ(copy->GetComponent<BackpackHandsEffect>()->backpack.Get(), copiedBackpack);
    EXPECT_EQ(copy->GetComponent<StorageSenderInteractZone>()->storageZone.Get(), copiedBackpack);

    copiedInteracter->Init();
    EXPECT_EQ(copiedBackpack->Capacity(), 6);
    // Pointers are compared here, so equal but separate lists would fail.
    EXPECT_EQ(copiedBackpack->ContainedObjects(), copiedInteracter->Resources()) << "one list, shared";
    EXPECT_EQ(copiedBackpack->BackpackSlots().size(), 6u);
}
