#pragma once
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/player/ImmutableStorageZone.h"
#include "game/player/InteractZone.h"
#include "kit/zones/IResourceReceiver.h"

namespace magicshop {

// The zone of a storage that takes items from characters (a shelf, the trash can): an actor that
// carries items starts sending them into the storage when it steps in, and stops when it leaves.
class StorageReceiverInteractZone : public InteractZone {
public:
    static constexpr std::string_view NotAReceiver = "The receiver interact zone's storageZone is missing.";

    StorageReceiverInteractZone();

    // The storage; null when it is missing or destroyed.
    IResourceReceiver* Receiver() const;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor setting: the storage that takes the items.
    engine::Ref<ImmutableStorageZone> storageZone;

private:
    void HandleStartInteract(IInteracter* interacter);
    void HandleStopInteract(IInteracter* interacter);
};

}  // namespace magicshop
