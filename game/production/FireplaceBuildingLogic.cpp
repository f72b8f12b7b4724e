#include "game/production/FireplaceBuildingLogic.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "game/player/StorageZoneExtensions.h"
#include "game/upgrades/FireplaceUpgradeData.h"
#include "game/upgrades/UpgradeController.h"

namespace magicshop {

void FireplaceBuildingLogic::Awake() {
    if (auto* sender = GetGameObject().GetComponentInChildren<StorageSenderInteractZone>(false))
        sender->GetGameObject().SetActive(false);
}

void FireplaceBuildingLogic::Init(int instanceID) {
    fireplace.Reset(GetGameObject().GetComponent<Fireplace>());
    Fireplace* station = fireplace.Get();
    if (station == nullptr) {
        engine::Log::Error(NoFireplace);
        return;
    }
    // A fireplace that could not be set up has no storage or no generator to restore or run;
    // Init has reported which.
    if (!station->Init(instanceID)) return;
    MC::Instance()->GetSingleComponent<LevelDB>(this, levelDB);

    const ResourceType kind = station->GeneratingType();
    SetupUpgrade(kind);
    if (levelDB != nullptr) {
        levelDB->availableResourceTypes->push_back(kind);
        if (BaseStorageZone* storage = station->Storage()) RestoreSavedItems(*storage, instanceID);
    }

    // Restoring raises no storage events, so the level's check above saw an empty storage: a
    // station that comes back full must be stopped here.
    if (BaseStorageZone* storage = station->Storage()) {
        if (storage->ObjectsCount() < storage->Capacity()) {
            station->StartGenerate();
        } else {
            station->StopGenerate();
        }
    }

    if (StorageSenderInteractZone* sender = zone.Get()) sender->GetGameObject().SetActive(true);
    if (auto* sender = GetGameObject().GetComponentInChildren<StorageSenderInteractZone>(true))
        sender->GetGameObject().SetActive(true);
}

void FireplaceBuildingLogic::SetupUpgrade(const ResourceType& kind) {
    UpgradeController* controller = nullptr;
    if (!MC::Instance()->GetSingleComponent<UpgradeController>(this, controller)) return;
    UpgradeMatcher matcher = FireplaceUpgradeData::MatcherFor(kind);
    controller->SetLvlIfNotExist(matcher, defaultLvl);
    controller->SetupUpgrade(matcher);
}

void FireplaceBuildingLogic::RestoreSavedItems(BaseStorageZone& storage, int instanceID) {
    const LevelDB::ResourceCounts* saved = levelDB->deliveryZonesData.Find(instanceID);
    if (saved == nullptr) return;
    auto* shelf = dynamic_cast<PrecalculatedImmutableStorage*>(&storage);
    // A copy: the saved record must not change under the loop whatever the storage does.
    LevelDB::ResourceCounts counts = *saved;
    for (const auto& [kind, count] : counts) {
        if (shelf != nullptr) {
            StorageZoneExtensions::TryForceAddRotateByType(*shelf, kind, count);
        } else {
            StorageZoneExtensions::TryForceAddByType(storage, kind, count);
        }
    }
}

void FireplaceBuildingLogic::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "zone", zone);
}

}  // namespace magicshop
