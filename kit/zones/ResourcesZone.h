#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"
#include "kit/zones/CommonStorageZoneLogic.h"
#include "kit/zones/GridZonePattern.h"
#include "kit/zones/IResourceStorageZone.h"

namespace magicshop {

// A place in the scene that holds resource items in grid slots: backpacks, shelves, storages.
//
// An item the zone takes flies into the next free slot and only joins the contents when it lands;
// while it flies it already counts against the capacity, so items received in the same frame go
// to different slots and a zone is never promised more than it can hold. The zone is set up by
// its owner (Init), which passes its own item list. Game zones override the capacity, the
// receive and pop operations, Init and the slot positions.
class ResourcesZone : public engine::Component, public IResourceStorageZone {
public:
    ResourcesZone() { RequestFrameCalls(0); }

    // Raised when an item has landed in the zone, and when one has left it.
    engine::Event<>& ReceivedCallback() override { return receivedCallback_; }
    engine::Event<>& SentCallback() override { return sentCallback_; }

    int Capacity() const override;
    void SetCapacity(int value) override;
    int ObjectsCount() const override;
    // Landed items and items in flight together stay below the capacity.
    bool CanReceive() const override;
    bool HasObject() const override;
    std::shared_ptr<ResourceList> ContainedObjects() const override;

    // The kinds the zone accepts: its own list, not a copy.
    virtual std::shared_ptr<std::vector<ResourceType>> GetAcceptedMatchers();

    // Lets the item jump to the next free slot (over resourceJumpDuration seconds) and adds it to
    // the contents when it lands, then raises ReceivedCallback. False, and no flight, when the
    // zone cannot take one more (or the item is missing).
    bool TryReceive(const engine::Ref<IBaseResource>& target) override;
    // Removes the most recent item; raises SentCallback after the logic's own.
    bool TryPop(engine::Ref<IBaseResource>& target) override;

    // Builds the grid from the editor settings and the contents logic on the owner's list.
    virtual void Init(std::shared_ptr<ResourceList> list, int capacity);
    // Replaces the accepted kinds with `types` (the list is taken, not copied).
    virtual void SetAcceptedResourceTypes(std::shared_ptr<std::vector<ResourceType>> types);

    // The slot after the last landed and in-flight item.
    virtual engine::Vector3 GetItemPosition();
    virtual engine::Vector3 GetItemPosition(int index);

    int FliedInResourcesNumber() const { return fliedInResourcesNumber; }
    bool IsInitialized() const { return logic != nullptr; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    GridZonePattern::Preferences defaultPatternPreferences;
    float resourceJumpDuration = 0.2f;  // seconds

protected:
    std::shared_ptr<std::vector<ResourceType>> acceptedResourceTypes =
        std::make_shared<std::vector<ResourceType>>();
    std::unique_ptr<CommonStorageZoneLogic<IBaseResource>> logic;
    GridZonePattern defaultPattern;
    // Items accepted and still in the air towards the zone.
    int fliedInResourcesNumber = 0;

    // False, with the logic's "Zone not isInitialized!" warning, for a zone its owner never set up.
    bool CheckInitialized() const;

private:
    engine::Event<> receivedCallback_;
    engine::Event<> sentCallback_;
};

}  // namespace magicshop
