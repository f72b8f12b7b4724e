/*
 * Checks a production station from building to teardown. Building it through its logic component
 * restores the saved items, applies the upgrade level, publishes the kind to customers and
 * switches on the sender zone. From then on the generator makes items, the fireplace sends them to
 * the storage, and changes in the storage update the saved count and stop or restart the
 * generator. The tests drive this with short time steps chosen around the cycle time and the 0.2 s
 * flight to a shelf, and also cover missing references and destroyed components.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleRegistration.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/player/StorageSenderInteractZone.h"
#include "game/production/Fireplace.h"
#include "game/production/FireplaceBuildingLogic.h"
#include "game/production/FireplaceComponents.h"
#include "game/production/FireplaceEffectsSubscriber.h"
#include "game/production/ProductionComponents.h"
#include "game/upgrades/FireplaceUpgradeData.h"
#include "game/upgrades/UpgradeController.h"
#include "tests/game/fixed_storages/FixedStorageFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::fixed_test;

namespace {

// The key under which the station's item counts are kept in deliveryZonesData; Save, Saved and
// Init must all use the same one.
constexpr int kId = 4242;
const ResourceType kPotion("Potion");

// Stands in for the customers: what they may ask for is whatever the level's shared list of
// available kinds holds when they draw from it.
struct CustomerWishes {
    // Shares the level's list instead of copying it, so a kind added in place later is seen here.
    // Replacing the list with a new one would go unnoticed.
    explicit CustomerWishes(const LevelDB& level) : kinds(level.availableResourceTypes) {}
    bool MayAskFor(const ResourceType& kind) const {
        for (const ResourceType& available : *kinds)
            if (available.Equals(kind)) return true;
        return false;
    }
    std::shared_ptr<std::vector<ResourceType>> kinds;
};

// Frames of 0.1 s; a potion fireplace station whose storage is a shelf of 8 slots (or a plain
// grid storage), a sender zone as a child, a generation effect, and the level's records: LevelDB,
// UpgradeDB, and an upgrade controller holding the potion fireplace's upgrade
// (level 0: 1 s per item, 3 items; level 1: 0.5 s, 5 items).
class FireplaceScene {
public:
    // The member s is constructed before this body runs and starts by removing the old registry,
    // so the level's records have to be added here, afterwards.
    explicit FireplaceScene(bool shelfStorage = true, bool withEffect = true) : s(0.1f) {
        RegisterProductionComponents();
        RegisterFireplaceComponents();
        engine::RegisterParticleTypes();
        MC::Instance()->Add<LevelDB>(level, SetMode::Force);
        MC::Instance()->Add<UpgradeDB>(upgradeDB, SetMode::Force);
        controller = s.GetScene().CreateGameObject("Upgrades")->AddComponent<UpgradeController>();
        upgrade = std::make_shared<FireplaceUpgradeData>();
        upgrade->fireplaceType = kPotion;
        upgrade->lvlDatas.Set(0, {1.0f, 3, 0});
        upgrade->lvlDatas.Set(1, {0.5f, 5, 30});
        controller->upgrades.emplace_back(upgrade);

        if (shelfStorage) {
            // Eight slots are more than either upgrade level allows (3 and 5), so production stops
            // at the level's capacity and not for want of markers.
            storage = s.Shelf(8, 0.5f);
        } else {
            auto* grid = s.GetScene().CreateGameObject("Storage")->AddComponent<BaseStorageZone>();
            grid->defaultPatternPreferences.center.Reset(grid->GetGameObject().transform());
            grid->defaultPatternPreferences.cellSize = {1, 1, 1};
            grid->defaultPatternPreferences.xRowSize = 3;
            grid->defaultPatternPreferences.zRowSize = 3;
            storage = grid;
        }

        // Created as a level file is: every field set before the components wake.
        s.GetScene().BeginLoad();
        station = s.GetScene().CreateGameObject("Fireplace");
        GameObject* senderObject = s.GetScene().CreateGameObject("Sender", station->transform());
        sender = senderObject->AddComponent<StorageSenderInteractZone>();
        sender->storageZone.Reset(storage);
        GameObject* spawn = s.GetScene().CreateGameObject("Spawn", station->transform());
        // Away from the shelf, so an item spends time in the air and being generated differs from
        // being stored.
        spawn->GetTransform().SetPosition({5, 0, 0});
        generator = station->AddComponent<CommonResourceGenerator>();
        generator->generatingType = kPotion;
        generator->spawnPoint.Reset(spawn->transform());
        fireplace = station->AddComponent<Fireplace>();
        fireplace->generator.Reset(generator);
        fireplace->storageZone.Reset(storage);
        logic = station->AddComponent<FireplaceBuildingLogic>();
        logic->zone.Reset(sender);
        effects = station->AddComponent<FireplaceEffectsSubscriber>();
        // The subscriber reports a missing effect as the scene loads, so the reference must be set
        // before EndLoad.
        if (withEffect) {
            effect =
                s.GetScene().CreateGameObject("Sparks", station->transform())->AddComponent<ParticleEffect>();
            // The effect never starts by itself and lasts less than one 0.1 s frame, so seeing it
            // emit means that an item has just triggered it.
            effect->Settings().looping = false;
            effect->Settings().playOnAwake = false;
            effect->Settings().duration = 0.05f;
            effect->Settings().rateOverTime = 0;
            effects->EffectOnGeneration.Reset(effect);
        }
        s.GetScene().EndLoad();
    }

    // Has to be called before Init, which is when the saved counts are put back into the storage.
    void Save(int count) {
        LevelDB::ResourceCounts saved;
        saved.Add(kPotion, count);
        level->deliveryZonesData.Add(kId, saved);
    }
    int Saved() const {
        const LevelDB::ResourceCounts* saved = level->deliveryZonesData.Find(kId);
        // -1 tells a station without any record from one saved with zero potions.
        return saved ? saved->Get(kPotion) : -1;
    }
    // Items in the storage and in the air towards it.
    int Held() const {
        // A shelf counts its flights itself.
        auto* shelf = dynamic_cast<PrecalculatedImmutableStorage*>(storage);
        // An item counts from its launch, so the sum stays the same when it lands.
        return storage->ObjectsCount() +
               (shelf ? shelf->CurrentFliedInResourcesNumber() : storage->FliedInResourcesNumber());
    }
    void StepSeconds(double seconds) { s.harness.StepSeconds(seconds); }
    int LogCount(LogLevel level_, std::string_view text) { return s.harness.GetLog().Count(level_, text); }

    FixedScene s;
    std::shared_ptr<LevelDB> level = std::make_shared<LevelDB>();
    std::shared_ptr<UpgradeDB> upgradeDB = std::make_shared<UpgradeDB>();
    // The raw pointers refer to components owned by the scene in s. A test that destroys one must
    // not use its pointer afterwards.
    UpgradeController* controller = nullptr;
    std::shared_ptr<FireplaceUpgradeData> upgrade;
    BaseStorageZone* storage = nullptr;
    GameObject* station = nullptr;
    StorageSenderInteractZone* sender = nullptr;
    CommonResourceGenerator* generator = nullptr;
    Fireplace* fireplace = nullptr;
    FireplaceBuildingLogic* logic = nullptr;
    FireplaceEffectsSubscriber* effects = nullptr;
    ParticleEffect* effect = nullptr;
};

}  // namespace

TEST(Fireplace, DefaultsAndTheSenderZoneIsOffUntilBuilt) {
    FireplaceScene f;
    EXPECT_EQ(Fireplace::baseCapacity, 10);
    EXPECT_FLOAT_EQ(Fireplace::baseGenerationTime, 5.0f);
    EXPECT_EQ(FireplaceBuildingLogic::defaultLvl, 0);
    EXPECT_FALSE(f.sender->GetGameObject().ActiveSelf());
    EXPECT_FALSE(f.fireplace->IsIntialized());
    // Long enough for three cycles of level 0, had the station been running.
    f.StepSeconds(3);
    EXPECT_EQ(f.Held(), 0) << "nothing is produced before the station is built";
}

TEST(Fireplace, AFreshStationTakesLevelZeroGeneratesAtOnceAndStopsWhenFull) {
    FireplaceScene f;
    // Made before Init on purpose: it sees the potion later only if Init extends the shared list
    // in place.
    CustomerWishes customers(*f.level);
    EXPECT_FALSE(customers.MayAskFor(kPotion));

    // No frame is stepped before the checks that follow, so all of this set-up has to happen
    // inside the call.
    f.logic->Init(kId);

    EXPECT_TRUE(f.fireplace->IsIntialized());
    EXPECT_TRUE(f.fireplace->IsGenerating());
    EXPECT_TRUE(f.generator->IsGenerating());
    EXPECT_EQ(f.upgradeDB->upgradeLvls.Get(f.upgrade->Id()), 0) << "the upgrade got its default level";
    EXPECT_FLOAT_EQ(f.generator->generationDuration, 1.0f);
    EXPECT_EQ(f.storage->Capacity(), 3);
    EXPECT_TRUE(customers.MayAskFor(kPotion));
    EXPECT_EQ(f.level->availableResourceTypes->size(), 1u);
    EXPECT_TRUE(f.sender->GetGameObject().ActiveSelf());
    // The fireplace registers itself under the upgrade interface, and the upgrade is expected to
    // find the station of its type.
    RegisteredList<IUpgradableFireplace> registered;
    ASSERT_TRUE(MC::Instance()->GetComponents(f.fireplace, registered));
    EXPECT_EQ(f.upgrade->FindAssociatedFireplace(), f.fireplace);

    // The item made at 1 s is still on its 0.2 s flight, so Held is checked here and ObjectsCount
    // only after the next step.
    f.StepSeconds(1.05);
    EXPECT_EQ(f.Held(), 1) << "one item after the level's cycle time";
    f.StepSeconds(0.3);
    EXPECT_EQ(f.storage->ObjectsCount(), 1);
    EXPECT_EQ(f.Saved(), 1) << "every landing is saved";
    // 3.35 s have now passed: the items made at 1, 2 and 3 s have all landed, the last at about
    // 3.2 s.
    f.StepSeconds(2.0);
    EXPECT_EQ(f.storage->ObjectsCount(), 3);
    EXPECT_FALSE(f.generator->IsGenerating());
    EXPECT_FALSE(f.fireplace->IsGenerating());
    f.StepSeconds(3.0);
    EXPECT_EQ(f.storage->ObjectsCount(), 3) << "a full fireplace stays stopped";
    EXPECT_EQ(f.Saved(), 3);
}

TEST(Fireplace, EachItemPlaysTheEffectOnceAndIsPutIntoTheStorageAfterTheCheck) {
    FireplaceScene f;
    f.logic->Init(kId);
    // Subscribed after the fireplace: sees each item once the fireplace has handled it.
    std::vector<std::string> journal;
    // Callbacks run in the order of subscription, which is why this one is added after Init.
    f.generator->GeneratedCallback.Subscribe([&](IBaseResource*) {
        journal.push_back("playing " + std::to_string(f.effect->IsEmitting()) + ", held " +
                          std::to_string(f.Held()) + ", generating " +
                          std::to_string(f.generator->IsGenerating()));
        // Clears the effect after each item, so the next "playing 1" can only come from a new
        // start.
        f.effect->Stop(true, true);
    });
    EXPECT_FALSE(f.effect->IsEmitting());
    // Three cycles of 1 s plus the last flight of 0.2 s, with a little to spare.
    f.StepSeconds(3.35);
    // The third item fills the storage, yet the check ran before it was put in: the generator
    // stops only when it lands.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"playing 1, held 1, generating 1", "playing 1, held 2, generating 1",
                                        "playing 1, held 3, generating 1"}));
    EXPECT_EQ(f.storage->ObjectsCount(), 3);
    EXPECT_FALSE(f.generator->IsGenerating());
}

TEST(Fireplace, RestoredFullItWaitsUntilAnItemIsTakenAndTakingWhileRunningKeepsTheCycle) {
    struct Case {
        bool shelf;
    };
    // The shelf counts incoming flights itself while the grid uses the base counter, so stopping
    // and restarting is checked with both.
    for (Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.shelf ? "shelf storage" : "grid storage");
        FireplaceScene f(c.shelf);
        f.Save(3);
        f.logic->Init(kId);
        EXPECT_EQ(f.storage->ObjectsCount(), 3);
        // Three saved items already fill level 0's capacity of 3.
        EXPECT_FALSE(f.generator->IsGenerating()) << "the level set-up's start is undone when full";
        EXPECT_FALSE(f.fireplace->IsGenerating());
        f.StepSeconds(2.0);
        EXPECT_EQ(f.storage->ObjectsCount(), 3);

        Ref<IBaseResource> taken;
        ASSERT_TRUE(f.storage->TryPop(taken));
        // Checked without stepping, so the restart must come directly from the storage's report of
        // the removal.
        EXPECT_TRUE(f.generator->IsGenerating()) << "the first item taken restarts it";
        EXPECT_EQ(f.Saved(), 2);
        f.StepSeconds(0.55);
        // Taking another half-way through the cycle must not restart it.
        ASSERT_TRUE(f.storage->TryPop(taken));
        EXPECT_EQ(f.Saved(), 1);
        // The cycle began at the first removal, so 0.55 + 0.5 = 1.05 s completes it: 3 - 2 + 1 = 2
        // items. Had the second removal restarted it, the next item would be due at 1.55 s and
        // only 1 would be held.
        f.StepSeconds(0.5);
        EXPECT_EQ(f.Held(), 2) << "the running cycle finished on time";
    }
}

TEST(Fireplace, RestoringKeepsEverySavedPairAndStartsWithRoom) {
    FireplaceScene f;
    LevelDB::ResourceCounts saved;
    saved.Add(kPotion, 1);
    // A kind this station does not make, to show that restoring goes by the record alone.
    saved.Add(ResourceType("Herb"), 1);
    f.level->deliveryZonesData.Add(kId, saved);
    f.logic->Init(kId);
    EXPECT_EQ(Kinds(*f.storage->ContainedObjects()), (std::vector<std::string>{"Potion", "Herb"}))
        << "pairs are not filtered by the accepted kind";
    // Two restored items of a capacity of 3 leave room for one more.
    EXPECT_TRUE(f.generator->IsGenerating());
}

TEST(Fireplace, RaisingTheLevelOfAFullFireplaceRestartsItInTheSameStep) {
    FireplaceScene f;
    f.Save(3);
    f.logic->Init(kId);
    ASSERT_FALSE(f.generator->IsGenerating());

    f.controller->Init();
    // The checks below follow without a frame in between, so the new capacity, the new cycle time
    // and the restart must all take effect within this call.
    f.controller->SetLvl(*f.upgrade, 1);

    EXPECT_EQ(f.storage->Capacity(), 5);
    EXPECT_FLOAT_EQ(f.generator->generationDuration, 0.5f);
    EXPECT_TRUE(f.generator->IsGenerating());
    // The two missing items take 2 × 0.5 = 1 s and the last flight 0.2 s, so the storage is full
    // again before 1.5 s.
    f.StepSeconds(1.5);
    EXPECT_EQ(f.storage->ObjectsCount(), 5);
    EXPECT_FALSE(f.generator->IsGenerating());
}

TEST(Fireplace, ASavedLevelIsAppliedWhenBuilt) {
    FireplaceScene f;
    // Level 1 differs from the default 0, so a capacity of 5 and a cycle of 0.5 s can only come
    // from the saved record.
    f.upgradeDB->upgradeLvls.Set(f.upgrade->Id(), 1);
    f.logic->Init(kId);
    EXPECT_EQ(f.upgradeDB->upgradeLvls.Get(f.upgrade->Id()), 1) << "a saved level is kept";
    EXPECT_EQ(f.storage->Capacity(), 5);
    EXPECT_FLOAT_EQ(f.generator->generationDuration, 0.5f);
}

TEST(Fireplace, MisuseIsReportedAndChangesNothing) {
    {
        // Each block destroys its scene before the next one is built. Two at once would disturb
        // each other, because creating or destroying a scene removes the shared registry.
        FireplaceScene f;
        f.fireplace->StartGenerate();
        f.fireplace->StopGenerate();
        FireplaceLvlData lvl{1.0f, 4, 0};
        EXPECT_FALSE(f.fireplace->TrySetLvl(&lvl));
        EXPECT_EQ(f.LogCount(LogLevel::Error, Fireplace::StartNotInitialized), 1);
        EXPECT_EQ(f.LogCount(LogLevel::Error, Fireplace::StopNotInitialized), 1);
        EXPECT_EQ(f.LogCount(LogLevel::Error, Fireplace::SetLvlNotInitialized), 1);
        EXPECT_FALSE(f.generator->IsGenerating());

        // Calls the fireplace directly instead of the building logic, so no upgrade level is
        // applied and the base values stay in force.
        ASSERT_TRUE(f.fireplace->Init(kId));
        EXPECT_FALSE(f.fireplace->TrySetLvl(nullptr));
        EXPECT_EQ(f.LogCount(LogLevel::Error, Fireplace::NullConfig), 1);
        // The capacity is the configured number, 10, even though this shelf has only 8 markers.
        EXPECT_EQ(f.storage->Capacity(), Fireplace::baseCapacity);
        EXPECT_FLOAT_EQ(f.generator->generationDuration, Fireplace::baseGenerationTime);
    }
    {
        FireplaceScene f;
        f.fireplace->generator.Reset();
        // The missing generator is noticed before the storage is touched, so a failed Init leaves
        // no half-built station.
        EXPECT_FALSE(f.fireplace->Init(kId));
        EXPECT_EQ(f.LogCount(LogLevel::Error, Fireplace::NoGenerator), 1);
        EXPECT_FALSE(f.fireplace->IsIntialized());
        EXPECT_FALSE(f.storage->IsInitialized()) << "nothing else is set up";
    }
    {
        FireplaceScene f;
        f.fireplace->storageZone.Reset();
        // Goes through the building logic this time, to show that it does not publish the potion
        // when the fireplace fails to initialize. Customers would otherwise ask for something that
        // is never made.
        f.logic->Init(kId);
        EXPECT_EQ(f.LogCount(LogLevel::Error, Fireplace::NoStorageZone), 1);
        EXPECT_FALSE(f.fireplace->IsIntialized());
        EXPECT_FALSE(f.generator->IsInitialized());
        EXPECT_TRUE(f.level->availableResourceTypes->empty());
    }
}

TEST(Fireplace, WithoutAnEffectItIsReportedAndProductionGoesOn) {
    FireplaceScene f(true, false);
    // Expected before Init: the report comes from loading the scene, not from the first item.
    EXPECT_EQ(f.LogCount(LogLevel::Error, FireplaceEffectsSubscriber::NoEffect), 1);
    f.logic->Init(kId);
    f.StepSeconds(1.05);
    EXPECT_EQ(f.Held(), 1);
}

TEST(Fireplace, AStorageAndGeneratorThatOutliveTheFireplaceNoLongerCallIt) {
    FireplaceScene f;
    f.logic->Init(kId);
    // The first item was made at 1 s and has landed; the second is not due until 2 s.
    f.StepSeconds(1.4);
    ASSERT_EQ(f.Saved(), 1);
    // The components that use the fireplace go first and the fireplace itself last, while the
    // generator and the storage stay alive.
    f.s.GetScene().DestroyImmediate(f.effects);
    f.s.GetScene().DestroyImmediate(f.logic);
    f.s.GetScene().DestroyImmediate(f.fireplace);
    // Makes an item by hand, so the generator's callback fires without waiting for the cycle. Only
    // 1.7 s have passed after the next step, so the regular second item cannot blur the result.
    f.generator->Generate();
    f.StepSeconds(0.3);
    EXPECT_EQ(f.storage->ObjectsCount(), 1) << "the generator's items no longer go into the storage";
    Ref<IBaseResource> taken;
    ASSERT_TRUE(f.storage->TryPop(taken));
    // The storage is empty now, so an unchanged 1 shows that the removal no longer reaches the
    // saved record.
    EXPECT_EQ(f.Saved(), 1) << "the storage no longer saves through the fireplace";
}

TEST(Fireplace, ComponentsAreRegisteredByName) {
    // Needed although f is not used again: its constructor runs the registration functions.
    FireplaceScene f;
    for (const char* name : {"Fireplace", "FireplaceBuildingLogic", "FireplaceEffectsSubscriber"})
        EXPECT_TRUE(ComponentRegistry::Instance().Contains(name)) << name;
}
