/*
 * Takes a shelf from unbuilt to built. Awake hides the drop zone and the fill label; Init prepares
 * the storage zone, enters the shelf in LevelDB, restores the saved items and only then subscribes
 * to the zone's events and shows both again. From then on a received or sent item makes
 * UpdateStorageData store the zone's contents under instanceId, the same key that
 * RestoreSavedItems reads.
 */
#include "game/production/StorageBuildingLogic.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "game/player/StorageReceiverInteractZone.h"
#include "game/player/StorageZoneExtensions.h"

namespace magicshop {

void StorageBuildingLogic::Awake() {
    if (auto* dropZone = GetGameObject().GetComponentInChildren<StorageReceiverInteractZone>(false))
        dropZone->GetGameObject().SetActive(false);
    // Kept for Init, which shows the label again.
    storageCapacitySubscriber.Reset(GetGameObject().GetComponentInChildren<StorageCapacitySubscriber>(true));
    if (StorageCapacitySubscriber* label = storageCapacitySubscriber.Get())
        label->GetGameObject().SetActive(false);
}

void StorageBuildingLogic::OnDestroy() {
    // Empty when Init never got as far as subscribing, for instance because the shelf was not
    // built.
    if (BaseStorageZone* zone = subscribedZone_.Get()) {
        zone->ReceivedCallback().Unsubscribe(this, &StorageBuildingLogic::UpdateStorageData);
        zone->SentCallback().Unsubscribe(this, &StorageBuildingLogic::UpdateStorageData);
    }
}

void StorageBuildingLogic::Init(int instanceID) {
    BaseStorageZone* zone = storageZone.Get();
    if (zone == nullptr) {
        engine::Log::Warning(NoStorageZone);
        return;
    }
    resources = std::make_shared<ResourceList>();
    // A negative capacity cast to size_t would become a huge number and make reserve throw; 10
    // reserves 10, while 0 and -1 reserve 0.
    resources->reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
    zone->Init(resources, capacity);

    MC::Instance()->GetSingleComponent<LevelDB>(this, levelDB);
    // Must be set before the restore, which looks the saved record up by it.
    instanceId = instanceID;

    if (levelDB != nullptr) {
        // Only the first accepted kind is entered: a zone accepting two kinds is listed under the
        // first. With no kind the shelf is not entered, yet its saved items are still restored.
        std::shared_ptr<std::vector<ResourceType>> accepted = zone->GetAcceptedMatchers();
        if (accepted == nullptr || accepted->empty()) {
            engine::Log::Warning(NoAcceptedKind);
        } else if (!levelDB->builtResourcesStorage.Add(accepted->front(),
                                                       engine::Ref<StorageBuildingLogic>(this))) {
            // One shelf per kind is a rule of level design; the first shelf keeps the kind.
            engine::Log::Error(std::string(SecondShelf) + accepted->front().Value());
        }
        RestoreSavedItems(*zone);
    }

    // Without a LevelDB the handlers are still subscribed, but UpdateStorageData returns at once
    // and nothing is saved.
    zone->ReceivedCallback().Subscribe(this, &StorageBuildingLogic::UpdateStorageData);
    zone->SentCallback().Subscribe(this, &StorageBuildingLogic::UpdateStorageData);
    subscribedZone_.Reset(zone);

    if (StorageCapacitySubscriber* label = storageCapacitySubscriber.Get()) {
        label->GetGameObject().SetActive(true);
        label->Init();
    }
    // Searched with true because Awake switched the object off.
    if (auto* dropZone = GetGameObject().GetComponentInChildren<StorageReceiverInteractZone>(true))
        dropZone->GetGameObject().SetActive(true);
}

void StorageBuildingLogic::RestoreSavedItems(BaseStorageZone& zone) {
    const LevelDB::ResourceCounts* saved = levelDB->storageZonesData.Find(instanceId);
    if (saved == nullptr) return;
    auto* shelf = dynamic_cast<PrecalculatedImmutableStorage*>(&zone);
    // A copy: restoring does not raise the zone's events, but the saved record must not change
    // under the loop whatever the zone does.
    LevelDB::ResourceCounts counts = *saved;
    for (const auto& [kind, count] : counts) {
        // An entry without a kind or with count 0 has nothing to put back.
        if (kind.Value().empty() || count == 0) continue;
        if (shelf != nullptr) {
            StorageZoneExtensions::TryForceAddRotateByType(*shelf, kind, count);
        } else {
            StorageZoneExtensions::TryForceAddByType(zone, kind, count);
        }
    }
}

void StorageBuildingLogic::UpdateStorageData() {
    BaseStorageZone* zone = storageZone.Get();
    if (zone == nullptr || levelDB == nullptr) return;
    levelDB->storageZonesData.Set(instanceId, StorageZoneExtensions::GetSerializableStorageData(*zone));
}

void StorageBuildingLogic::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "storageZone", storageZone);
    engine::Visit(visitor, "capacity", capacity);
}

}  // namespace magicshop
