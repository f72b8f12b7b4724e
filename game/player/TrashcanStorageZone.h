#pragma once
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/player/ImmutableStorageZone.h"

namespace magicshop {

// The trash can: takes any number of items of its accepted kinds and keeps none. Each item jumps
// into the can's centre and goes back to the object pool when it arrives.
class TrashcanStorageZone : public ImmutableStorageZone {
public:
    static constexpr std::string_view SendToPoolError = "Trashcan error: can't send resource to object pool";

    // Always room for one more.
    bool CanReceive() const override { return true; }
    // The item jumps to trashCenter over trashJumpDuration; on arrival it goes back to the pool
    // (an error is logged when it cannot) and ReceivedCallback is raised. Always true for an item.
    bool TryReceive(const engine::Ref<IBaseResource>& target) override;
    // Nothing is kept, so nothing is given out.
    bool TryPop(engine::Ref<IBaseResource>& target) override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    float trashJumpDuration = 0.2f;  // seconds
    engine::Ref<engine::Transform> trashCenter;
};

}  // namespace magicshop
