#pragma once
#include <memory>
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/bootstrap/LevelDB.h"
#include "game/production/BuildingLogic.h"
#include "game/ui/StorageCapacitySubscriber.h"
#include "kit/resources/IBaseResource.h"
#include "kit/zones/BaseStorageZone.h"

namespace magicshop {

// A built shelf that stores one resource kind. Until it is built its drop zone and fill label are
// switched off; once built it enters itself in the level's table of built storages (where the
// customers' shelf transactions find it), puts back the items saved for it and saves its contents
// after every item that lands or leaves.
class StorageBuildingLogic : public BuildingLogic {
public:
    static constexpr std::string_view NoStorageZone = "The storage building has no storageZone.";
    static constexpr std::string_view NoAcceptedKind =
        "The storage building's zone accepts no resource kind.";
    // Followed by the kind's value.
    static constexpr std::string_view SecondShelf = "A second storage building was built for ";

    void Init(int instanceID) override;

    BaseStorageZone* StorageZone() const { return storageZone.Get(); }
    StorageCapacitySubscriber* CapacitySubscriber() const { return storageCapacitySubscriber.Get(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<BaseStorageZone> storageZone;
    int capacity = 10;

protected:
    void Awake() override;
    // The storage may outlive the logic (another object's zone): it must not call back into it.
    void OnDestroy() override;

    engine::Ref<StorageCapacitySubscriber> storageCapacitySubscriber;
    std::shared_ptr<LevelDB> levelDB;
    int instanceId = 0;
    std::shared_ptr<ResourceList> resources;

private:
    void RestoreSavedItems(BaseStorageZone& zone);
    void UpdateStorageData();

    engine::Ref<BaseStorageZone> subscribedZone_;
};

}  // namespace magicshop
