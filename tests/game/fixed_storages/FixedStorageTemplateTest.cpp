/*
 * Builds one station out of several storage components, turns it into a template, instantiates
 * that template in the same scene and compares the copy with the values set on the station. Plain
 * numbers, lists and references are all covered, and references must lead to the copy's own
 * components and children. The copy is then run for a moment to show that its highlight reacts
 * without touching the original's. A shorter test looks up component names in the registry.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "game/player/DeferredCollisionResolver.h"
#include "game/player/InteractZone.h"
#include "game/player/ResourceBoxer.h"
#include "game/player/StorageReceiverInteractZone.h"
#include "game/player/StorageVisualZone.h"
#include "game/player/TrashcanStorageZone.h"
#include "tests/game/fixed_storages/FixedStorageFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::fixed_test;

// A station copied from a template keeps every editor setting, and its references point into the copy.
TEST(FixedStorageComponents, AStationCopiedFromATemplateKeepsItsSettingsAndInnerReferences) {
    FixedScene s;
    // Two markers and a layer height of 0.25, read back from the copy below as two positions and
    // `yOffset`.
    PrecalculatedImmutableStorage* shelf = s.Shelf(2, 0.25f);
    shelf->actualJumpDuration = 0.4f;
    shelf->GetAcceptedMatchers()->emplace_back("Potion");
    GameObject& station = shelf->GetGameObject();
    auto* zone = station.AddComponent<StorageReceiverInteractZone>();
    zone->storageZone.Reset(shelf);
    auto* visual = station.AddComponent<StorageVisualZone>();
    // The highlight is a child of the station, so it belongs to the copied hierarchy and
    // references to it can be redirected to the copied child.
    GameObject* highlight = s.GetScene().CreateGameObject("Highlight", station.transform());
    visual->storageZone.Reset(zone);
    visual->visualZone.Reset(highlight);
    visual->targetScale = 1.5f;
    visual->scaleDuration = 0.3f;
    auto* trash = station.AddComponent<TrashcanStorageZone>();
    trash->trashCenter.Reset(highlight->transform());
    trash->trashJumpDuration = 0.6f;
    auto* boxer = station.AddComponent<ResourceBoxer>();
    boxer->boxResourceType = kBagKind;
    boxer->acceptedResourceTypes->emplace_back("Herb");
    boxer->resourceJumpDuration = 0.7f;
    station.AddComponent<DeferredCollisionResolver>()->resolveTime = 3.0f;

    std::shared_ptr<ObjectTemplate> stationTemplate = ObjectTemplate::FromPrototype(station);
    // Fatal checks guard each pointer or size that later lines rely on, so a failed copy ends the
    // test instead of dereferencing null.
    ASSERT_NE(stationTemplate, nullptr);
    GameObject* copy = s.GetScene().Instantiate(*stationTemplate);
    ASSERT_NE(copy, nullptr);
    auto* copiedShelf = copy->GetComponent<PrecalculatedImmutableStorage>();
    ASSERT_NE(copiedShelf, nullptr);
    ASSERT_EQ(copiedShelf->precalculatedPositions.size(), 2u);
    // The marker's parent tells the two stations apart: a reference still aimed at the original
    // would have `station` as its parent.
    EXPECT_EQ(copiedShelf->precalculatedPositions[1]->GetGameObject().ParentObject(), copy);
    EXPECT_FLOAT_EQ(copiedShelf->yOffset, 0.25f);
    EXPECT_FLOAT_EQ(copiedShelf->actualJumpDuration, 0.4f);
    EXPECT_EQ(copiedShelf->GetAcceptedMatchers()->size(), 1u);
    EXPECT_EQ(copy->GetComponent<StorageReceiverInteractZone>()->storageZone.Get(), copiedShelf);
    auto* copiedVisual = copy->GetComponent<StorageVisualZone>();
    EXPECT_EQ(copiedVisual->storageZone.Get(), copy->GetComponent<StorageReceiverInteractZone>());
    // Looked up by name under the copy, which gives an independent pointer to hold the copied
    // references against.
    GameObject* copiedHighlight = copy->GetTransform().Find("Highlight")->gameObject();
    EXPECT_EQ(copiedVisual->visualZone.Get(), copiedHighlight);
    EXPECT_FLOAT_EQ(copiedVisual->targetScale, 1.5f);
    EXPECT_FLOAT_EQ(copiedVisual->scaleDuration, 0.3f);
    auto* copiedTrash = copy->GetComponent<TrashcanStorageZone>();
    EXPECT_EQ(copiedTrash->trashCenter.Get(), copiedHighlight->transform());
    EXPECT_FLOAT_EQ(copiedTrash->trashJumpDuration, 0.6f);
    auto* copiedBoxer = copy->GetComponent<ResourceBoxer>();
    EXPECT_EQ(copiedBoxer->boxResourceType, kBagKind);
    ASSERT_EQ(copiedBoxer->acceptedResourceTypes->size(), 1u);
    EXPECT_EQ((*copiedBoxer->acceptedResourceTypes)[0].Value(), "Herb");
    EXPECT_FLOAT_EQ(copiedBoxer->resourceJumpDuration, 0.7f);
    EXPECT_FLOAT_EQ(copy->GetComponent<DeferredCollisionResolver>()->resolveTime, 3.0f);

    // The copied highlight follows the copied zone.
    copy->GetComponent<StorageReceiverInteractZone>()->StartInteracting(nullptr);
    // 0.35 s outlasts the copied `scaleDuration` of 0.3 s, so the highlight has reached its full
    // 1.5 and the check needs no tolerance for an unfinished animation.
    s.harness.StepSeconds(0.35);
    EXPECT_NEAR(copiedHighlight->GetTransform().LocalScale().x, 1.5f, 1e-4f);
    // The original highlight stays at 1, which would fail if the copied visual still pointed at
    // it.
    EXPECT_NEAR(highlight->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST(FixedStorageComponents, AreRegisteredByName) {
    FixedScene s;
    // The name is streamed into the failure message because the loop would otherwise not show
    // which component is unregistered.
    for (const char* name : {"ImmutableStorageZone", "PrecalculatedImmutableStorage", "TrashcanStorageZone",
                             "ResourceBoxer", "StorageVisualZone", "DeferredCollisionResolver"})
        EXPECT_TRUE(ComponentRegistry::Instance().Contains(name)) << name;
}
