#pragma once
#include <memory>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/LevelDB.h"
#include "game/production/CommonResourceGenerator.h"
#include "game/upgrades/IUpgradableFireplace.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourcesCreator.h"
#include "kit/zones/BaseStorageZone.h"

namespace magicshop {

// The production station of one resource kind: a generator whose every item goes straight into a
// storage that accepts only that kind. The generator runs while the storage has room and stops
// when it is full; any item taken out starts it again. The contents are saved after every item in
// or out, in LevelDB.deliveryZonesData under the building's identifier.
//
// Uninitialised until its station is built (FireplaceBuildingLogic calls Init). Once initialised it
// is registered under its own type and under IUpgradableFireplace, where the upgrade of its kind
// finds it to apply levels (generation time and capacity).
class Fireplace : public engine::Component, public IUpgradableFireplace {
public:
    static constexpr int baseCapacity = 10;
    static constexpr float baseGenerationTime = 5.0f;  // seconds per item

    static constexpr std::string_view NoGenerator = "Generator not been setup in editor";
    static constexpr std::string_view NoStorageZone = "Storage zone not been setup in editor";
    static constexpr std::string_view StartNotInitialized = "Start generate error not intialized";
    static constexpr std::string_view StopNotInitialized = "Stop generate error not intialized";
    static constexpr std::string_view SetLvlNotInitialized = "Setting lvl error: not intialized";
    static constexpr std::string_view NullConfig = "Received null config";

    Fireplace();

    // The station has been built: sets up the storage and the generator, registers the fireplace
    // and takes LevelDB. False, with nothing set up, when the generator or the storage is missing.
    bool Init(int instanceId);
    // Applies a level: the generator's cycle time (the running cycle included) and the storage's
    // capacity, then re-checks whether to generate.
    bool TrySetLvl(const FireplaceLvlData* lvlData) override;

    void StartGenerate();
    void StopGenerate();
    // One item now, through the generator (announced like a cycle's item).
    void Generate();

    bool IsIntialized() const { return isIntialized; }
    bool IsGenerating() const { return isGenerating; }
    BaseStorageZone* Storage() const { return storageZone.Get(); }
    CommonResourceGenerator* Generator() const { return generator.Get(); }
    const ResourceType& GeneratingType() const override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<CommonResourceGenerator> generator;
    engine::Ref<BaseStorageZone> storageZone;

protected:
    // The storage and the generator may outlive the fireplace: neither must call back into it.
    void OnDestroy() override;

private:
    // Stops the generator when the storage is full, starts it when there is room and it is idle.
    void CheckGeneration();
    void CheckGenerationOnGenerated(IBaseResource* resource);
    void PutIntoStorage(IBaseResource* resource);
    void SaveStorageData();

    bool isIntialized = false;
    bool isGenerating = false;
    std::shared_ptr<ResourceList> resources;
    std::shared_ptr<ResourcesCreator> resourcesCreator;
    int instanceId = 0;
    std::shared_ptr<LevelDB> levelDB;

    // What Init subscribed to, so that OnDestroy leaves the same objects.
    engine::Ref<CommonResourceGenerator> subscribedGenerator_;
    engine::Ref<BaseStorageZone> subscribedStorage_;
};

}  // namespace magicshop
