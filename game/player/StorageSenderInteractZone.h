#pragma once
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/player/InteractZone.h"
#include "kit/zones/BaseStorageZone.h"

namespace magicshop {

// The zone of a storage that gives items to characters (a station's output): an actor that
// carries items starts taking them from the storage when it steps in, and stops when it leaves.
class StorageSenderInteractZone : public InteractZone {
public:
    static constexpr std::string_view NoStorage = "The sender interact zone has no storageZone.";

    StorageSenderInteractZone();

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor setting.
    engine::Ref<BaseStorageZone> storageZone;

protected:
    virtual void HandleStartInteract(IInteracter* interacter);
    virtual void HandleStopInteract(IInteracter* interacter);
};

}  // namespace magicshop
