#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/pool/PooledObjectType.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/player/IResourcesInteracter.h"
#include "game/player/InterfaceRef.h"
#include "kit/resources/IBaseResource.h"
#include "kit/zones/IResourceReceiver.h"

namespace magicshop {

// The cashbox's packing table: a customer being served sends all its items here; each one jumps
// into the box, shrinking to nothing, and goes back to the object pool. When the customer's
// sending run ends by itself (its backpack is empty) the box is complete and handed on through
// CompleteBoxingCallback. One customer at a time.
//
// The boxer must accept every kind a customer can carry: a carried kind it does not accept keeps
// the customer's sending run waiting, and the box is never completed.
class ResourceBoxer : public engine::Component, public IResourceReceiver {
public:
    static constexpr std::string_view AlreadyInService = "This client is already in service!";
    static constexpr std::string_view NoInteracter = "ResourceBoxer: there is no client to serve.";
    static constexpr std::string_view ClientSendsNothing =
        "ResourceBoxer: the client sends no items; no box was made.";
    static constexpr std::string_view BoxWithoutResource =
        "ResourceBoxer: the pooled {0} object carries no IBaseResource; no box was made.";

    ResourceBoxer() { RequestFrameCalls(0); }

    // Raised with the box when a customer's items are all packed.
    engine::Event<engine::Ref<IBaseResource>> CompleteBoxingCallback;

    // Takes a box from the pool (at the boxer's position and rotation) and has the customer send
    // its items here; refused with a warning while another customer is being served.
    void Boxing(IResourcesInteracter* interacter);

    // Declared by the receiver contract; the boxer never raises it.
    engine::Event<>& ReceivedCallback() override { return receivedCallback_; }
    bool CanReceive() const override { return true; }
    std::shared_ptr<std::vector<ResourceType>> GetAcceptedMatchers() override {
        return acceptedResourceTypes;
    }
    // The item jumps to the boxer shrinking to nothing, then goes back to the pool with its size
    // growing back meanwhile (so a reused item has its size again). True for any item.
    bool TryReceive(const engine::Ref<IBaseResource>& target) override;

    // The box being filled; empty while idle.
    const engine::Ref<IBaseResource>& Box() const { return box; }
    bool IsBoxing() const { return box.IsAlive(); }
    IResourcesInteracter* Client() const { return cacheInteracter.Get(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    PooledObjectType boxResourceType = PooledObjectType::ResourcesBag;
    std::shared_ptr<std::vector<ResourceType>> acceptedResourceTypes =
        std::make_shared<std::vector<ResourceType>>();
    float resourceJumpDuration = 0.2f;  // seconds

protected:
    void OnDestroy() override;

private:
    // The customer's sending run has ended: the box is complete.
    void CompleteBoxing();
    void Unsubscribe();

    engine::Ref<IBaseResource> box;
    InterfaceRef<IResourcesInteracter> cacheInteracter;
    engine::Event<> receivedCallback_;
};

}  // namespace magicshop
